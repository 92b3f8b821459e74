#pragma once
// What the game may say about the machine it runs on, for the feedback mail: the system's
// language by name, the machine's model and the operating system with its release. Read
// from the POSIX locale variables, the firmware's product name and uname(); each part that
// cannot be read has a plain default, so the mail always has its lines. The user's login
// name names the local leaderboard player.
#include <string>
#include <string_view>

namespace pl {

struct DeviceInfo {
    std::string language = "English";
    std::string model = "Desktop";
    std::string system = "Linux";
    // The login name of the user running the game ($USER, else the password database);
    // empty when neither says.
    std::string userName;

    static DeviceInfo Read();

    // The language of a POSIX locale ("de_DE.UTF-8" -> "German"); the first of LC_ALL,
    // LC_MESSAGES and LANG that is set decides, as it does for the C library. Empty, "C" and
    // "POSIX" are the default English; an unlisted code comes back as the code itself.
    static std::string LanguageName(std::string_view locale);
};

}  // namespace pl

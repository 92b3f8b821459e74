#pragma once
// Where the player's profile lives on this machine. The first that is set wins:
//   1. the --profile-dir option,
//   2. the environment variable PEBBLE_LOFT_PROFILE_DIR,
//   3. $XDG_DATA_HOME/pebble-loft (XDG_DATA_HOME must be absolute, as the XDG rules say),
//   4. $HOME/.local/share/pebble-loft.
// Empty values count as unset. Locating touches no disk; Create() makes the folder.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pl {

enum class DataDirectorySource { Option, Environment, XdgDataHome, Home, None };

const char* DataDirectorySourceName(DataDirectorySource source);

struct DataDirectoryDef {
    // The --profile-dir value; empty when not given.
    std::string option;
    // Reads one environment variable; null reads the process environment. Tests pass a
    // table so that the machine's own variables cannot change the outcome.
    std::function<std::optional<std::string>(const char* name)> getenv;
};

class DataDirectory {
public:
    static constexpr const char* kEnvVariable = "PEBBLE_LOFT_PROFILE_DIR";
    static constexpr const char* kFolderName = "pebble-loft";

    explicit DataDirectory(const DataDirectoryDef& def = {});

    // Empty when nothing could be worked out (no option, no variables, no HOME).
    const std::string& Path() const { return path_; }
    DataDirectorySource Source() const { return source_; }
    // Path() joined with a file name.
    std::string File(std::string_view name) const;

    // Creates the folder and its parents if needed. False, with the reason in `error`, when
    // there is no path, it cannot be created, or it exists but is not a folder.
    bool Create(std::string* error = nullptr) const;

private:
    std::string path_;
    DataDirectorySource source_ = DataDirectorySource::None;
};

}  // namespace pl

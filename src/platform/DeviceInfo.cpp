/*
 * Collects a short description of the machine and its user from environment variables, a sysfs
 * file, uname() and the password database. Read() starts from the struct's defaults and overwrites
 * a field only when its source yields something, so a failed lookup is silent. The helpers clean
 * the product name and turn a locale into a language name.
 */
#include "platform/DeviceInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace pl {

namespace {

std::string Trimmed(std::string text) {
    // Taking unsigned char matters: std::isspace is undefined for the negative values that bytes
    // above 0x7F have where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// The firmware's product name; virtual machines and boards without one say so in words
// that tell the reader nothing, which count as unknown.
std::string ProductName() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    line = Trimmed(line);
    if (line == "To Be Filled By O.E.M." || line == "System Product Name" || line == "Default string") return {};
    // A mail body line: nothing that could start a new line or a header.
    for (char& c : line) {
        // The cast keeps the bytes of UTF-8 letters, negative in a signed char, from counting as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return line.substr(0, 80);
}

}  // namespace

std::string DeviceInfo::LanguageName(std::string_view locale) {
    // Cuts at the first territory, charset or modifier mark: "pt_BR.UTF-8" gives "pt". Without a
    // mark find_first_of returns npos and the whole text is kept.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"ar", "Arabic"},     {"cs", "Czech"},     {"da", "Danish"},    {"de", "German"},     {"el", "Greek"},
        {"en", "English"},    {"es", "Spanish"},   {"fi", "Finnish"},   {"fr", "French"},     {"he", "Hebrew"},
        {"hi", "Hindi"},      {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
        {"ko", "Korean"},     {"nb", "Norwegian"}, {"nl", "Dutch"},     {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},   {"ru", "Russian"},   {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    for (const auto& [c, name] : kNames) {
        if (c == code) return std::string(name);
    }
    return std::string(code);
}

DeviceInfo DeviceInfo::Read() {
    DeviceInfo info;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string is skipped like an unset one, but "C" in LC_ALL ends
        // the search with English even if LANG names another language.
        const char* value = std::getenv(variable);
        if (value && *value) {
            info.language = LanguageName(value);
            break;
        }
    }
    if (std::string product = ProductName(); !product.empty()) info.model = std::move(product);
    utsname name{};
    if (uname(&name) == 0) info.system = std::string(name.sysname) + " " + name.release;
    if (const char* user = std::getenv("USER"); user && *user) {
        info.userName = user;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
        // getpwuid returns storage that a later call may overwrite, so the name is copied at once.
        info.userName = entry->pw_name;
    }
    return info;
}

}  // namespace pl

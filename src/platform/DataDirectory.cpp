#include "platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pl {

namespace fs = std::filesystem;

const char* DataDirectorySourceName(DataDirectorySource source) {
    switch (source) {
        case DataDirectorySource::Option: return "--profile-dir";
        case DataDirectorySource::Environment: return DataDirectory::kEnvVariable;
        case DataDirectorySource::XdgDataHome: return "XDG_DATA_HOME";
        case DataDirectorySource::Home: return "HOME";
        case DataDirectorySource::None: return "none";
    }
    return "?";
}

DataDirectory::DataDirectory(const DataDirectoryDef& def) {
    auto env = [&](const char* name) -> std::string {
        if (def.getenv) return def.getenv(name).value_or("");
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (!def.option.empty()) {
        path_ = def.option;
        source_ = DataDirectorySource::Option;
        return;
    }
    if (std::string v = env(kEnvVariable); !v.empty()) {
        path_ = v;
        source_ = DataDirectorySource::Environment;
        return;
    }
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored, not resolved
    // against whatever the working directory happens to be.
    if (std::string v = env("XDG_DATA_HOME"); !v.empty() && fs::path(v).is_absolute()) {
        path_ = (fs::path(v) / kFolderName).string();
        source_ = DataDirectorySource::XdgDataHome;
        return;
    }
    if (std::string v = env("HOME"); !v.empty()) {
        path_ = (fs::path(v) / ".local" / "share" / kFolderName).string();
        source_ = DataDirectorySource::Home;
    }
}

std::string DataDirectory::File(std::string_view name) const { return (fs::path(path_) / name).string(); }

bool DataDirectory::Create(std::string* error) const {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (path_.empty()) {
        return fail("no profile folder: pass --profile-dir or set " + std::string(kEnvVariable) +
                    ", XDG_DATA_HOME or HOME");
    }
    std::error_code ec;
    fs::create_directories(path_, ec);
    // create_directories reports success for an existing folder and an error for an existing
    // file; check the outcome rather than the code so both read the same.
    if (fs::is_directory(path_)) return true;
    if (fs::exists(path_)) return fail("profile folder " + path_ + " exists and is not a folder");
    return fail("cannot create profile folder " + path_ + ": " + (ec ? ec.message() : "unknown error"));
}

}  // namespace pl

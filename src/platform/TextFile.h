#pragma once
// Small text files the game keeps beside the profile (the remote settings cache, the
// analytics log, crash reports). Writes go to a temporary file first and are renamed into
// place, so a crash mid-write leaves the old file whole rather than half a new one.
#include <optional>
#include <string>

namespace pl {

class TextFile {
public:
    // Null when the file is missing, unreadable or longer than `maxBytes` (then `error`
    // says which; a missing file leaves it empty).
    static std::optional<std::string> Read(const std::string& path, size_t maxBytes, std::string* error = nullptr);
    // Replaces the file's content; false with the reason when it cannot.
    static bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
    // Appends; false with the reason when it cannot.
    static bool Append(const std::string& path, const std::string& content, std::string* error = nullptr);
    // -1 when the file does not exist.
    static long long Size(const std::string& path);
};

}  // namespace pl

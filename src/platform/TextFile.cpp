/*
 * Reads and writes whole files in binary mode, so line endings stay as they are, and reports
 * failures through return values and an optional error text. WriteAtomic and Append share WriteAll
 * for the writing; WriteAtomic adds a temporary file and a rename, while Append writes straight to
 * the target.
 */
#include "platform/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pl {

namespace {

// `out` was just opened on `path`: writes all of `content` and flushes it, or says why not.
bool WriteAll(std::ofstream& out, const std::string& path, const std::string& content, std::string* error) {
    if (!out) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    out << content;
    // Forces buffered bytes out now, so a failed write shows in the stream state here instead of
    // being lost in the destructor.
    out.flush();
    if (!out) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> TextFile::Read(const std::string& path, size_t maxBytes, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error) *error = path + ": " + ec.message();
        return std::nullopt;
    }
    // A file of exactly maxBytes is still accepted.
    if (size > maxBytes) {
        if (error) *error = path + " is " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file yields an empty string, not nullopt, so callers can tell it from a missing
    // one.
    return out.str();
}

bool TextFile::WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the file is complete and no
        // longer held open when it is moved.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!WriteAll(out, temp, content, error)) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = path + ": " + ec.message();
        // The message is taken first because remove reuses `ec` and would overwrite the reason.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool TextFile::Append(const std::string& path, const std::string& content, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return WriteAll(out, path, content, error);
}

long long TextFile::Size(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : (long long)size;
}

}  // namespace pl

/*
 * Gives a test a temporary directory of its own plus helpers that write and read whole files as
 * raw bytes. The destructor deletes the directory, so keep the object alive while its paths are in
 * use.
 */
#pragma once
// A fresh folder of its own for one test, removed with everything in it at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pl::test {

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the X's in place, so the buffer must be writable and afterwards holds
        // the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "pl-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~ScratchDir() {
        // Takes the error so that a failed removal does not throw from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder under the other owner.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

    static void Write(const std::string& path, std::string_view bytes) {
        // ofstream does not create missing folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

}  // namespace pl::test

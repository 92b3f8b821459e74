/*
 * Builds RIFF/WAVE images as byte vectors and gives a test its own folder to put them in. FmtBody
 * and SamplesBody produce chunk bodies, Chunk frames a body with tag and size, Riff joins framed
 * chunks behind the file header, and WriteBytes stores the result, usually under TempDir::Path().
 * Sizes come from the bytes appended, unless a caller overrides a chunk's size.
 */
#pragma once
// Small WAV images built byte by byte, and a scratch folder that cleans up after itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pl::test {

using Bytes = std::vector<uint8_t>;

// Low byte first, and bits above 16 are dropped: 0x12345 is stored as 45 23.
inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A chunk with its tag, size and body; `declaredSize` lies about the size when given.
inline Bytes Chunk(const char* tag, const Bytes& body, int64_t declaredSize = -1) {
    Bytes b(tag, tag + 4);
    Put32(b, declaredSize < 0 ? uint32_t(body.size()) : uint32_t(declaredSize));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not counted in the size field: a 3-byte
    // body declares 3 and takes 12 bytes in all.
    if (body.size() % 2) b.push_back(0);
    return b;
}

inline Bytes FmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, bits);
    return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    // The RIFF size leaves out the tag and the size field itself, so it can be filled in only
    // after every chunk is appended.
    const uint32_t size = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(size >> (8 * i));
    return b;
}

inline Bytes SamplesBody(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t s : samples) Put16(b, uint16_t(s));
    return b;
}

// A silent 16-bit clip of `frames` sample frames.
inline Bytes SilentWav(uint32_t frames, uint32_t rate = 44100, uint16_t channels = 1) {
    return Riff({Chunk("fmt ", FmtBody(1, channels, rate, 16)), Chunk("data", Bytes(size_t(frames) * channels * 2, 0))});
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A fatal assertion returns from this helper only; the calling test keeps running.
    ASSERT_TRUE(bool(out)) << "cannot write " << path;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh folder under the system temp dir, named after the running test, removed at the end.
class TempDir {
public:
    // Two folders alive in one test need different tags, or the second wipes the first.
    explicit TempDir(const std::string& tag = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "pl_" + std::string(info ? info->test_suite_name() : "t") + "_" +
                           std::string(info ? info->name() : "t") + tag + "_" + std::to_string(::getpid());
        // Parameterized test names contain slashes, which would turn into nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace pl::test

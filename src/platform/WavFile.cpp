/*
 * Turns the bytes of a RIFF/WAVE file into format fields and, unless only the header is wanted,
 * 16-bit samples. Load reads the file into memory and hands it to Parse, which walks the chunks in
 * order, skips unknown ones and stops at the first data chunk. The format chunk must come first,
 * because the frame count is worked out from its block size.
 */
#include "platform/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace pl {

namespace {

// Built byte by byte, so the result is little-endian on every host and p needs no alignment: 44 AC
// 00 00 gives 0xAC44, or 44100.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
// WAVE_FORMAT_EXTENSIBLE: the real format sits in the sub-format GUID, whose first two
// bytes carry the classic code.
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavFile::Parse(std::span<const uint8_t> bytes, WavFile& out, std::string& error, bool headerOnly) {
    // Clears what an earlier parse left. After a failure, out may still hold the fields read up to
    // that point.
    out = WavFile{};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Sixteen bytes cover every field read below, up to the bit depth at body offset 14.
            if (size < 16 || size > available) {
                error = "format chunk is truncated";
                return false;
            }
            uint16_t format = U16(chunk + 8);
            // The sub-format starts at body offset 24. An extensible chunk shorter than 40 bytes
            // keeps its own code and is refused as not PCM.
            if (format == kFormatExtensible && size >= 40) format = U16(chunk + 8 + 24);
            out.channels = U16(chunk + 10);
            out.sampleRate = int(U32(chunk + 12));
            blockAlign = U16(chunk + 20);
            out.bitsPerSample = U16(chunk + 22);
            if (format != kFormatPcm) {
                error = "format " + std::to_string(format) + " is not integer PCM";
                return false;
            }
            // Stereo 16-bit must have a block of 2 * 16 / 8 = 4 bytes. Passing this also means
            // blockAlign is at least 1, so the division for frames cannot be by zero.
            if (out.channels < 1 || out.sampleRate < 1 || out.bitsPerSample < 8 || out.bitsPerSample > 32 ||
                out.bitsPerSample % 8 != 0 || blockAlign != out.channels * out.bitsPerSample / 8) {
                error = "inconsistent format chunk";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            if (size > available) {
                error = "data chunk runs past the end of the file";
                return false;
            }
            // Rounds down, so a partial last frame is dropped: 10 bytes in blocks of 4 give 2
            // frames.
            out.frames = size / uint32_t(blockAlign);
            if (headerOnly) return true;
            if (out.bitsPerSample != 16) {
                error = "only 16-bit samples are decoded, not " + std::to_string(out.bitsPerSample);
                return false;
            }
            const size_t count = size_t(out.frames) * size_t(out.channels);
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t(U16(bytes.data() + body + 2 * i));
            return true;
        }
        // Chunks are padded to an even size.
        pos = body + size_t(size) + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool WavFile::Load(const std::string& path, WavFile& out, std::string& error, bool headerOnly) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // One read of the whole file: a byte-wise stream iterator took milliseconds at start-up
    // for the game's clips.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1 and so an empty buffer, which Parse refuses just as it does an empty
    // file.
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "cannot read " + path;
        return false;
    }
    if (!Parse(bytes, out, error, headerOnly)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace pl

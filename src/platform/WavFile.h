#pragma once
// Reader for RIFF/WAVE files of integer PCM, the one sound format the game ships.
// Backends use it to learn a clip's length without a sound card (so a silent run keeps
// the same timings as one with sound); tools and tests use it to inspect samples.
//
// Files are data: a malformed one is reported through `error`, never asserted on.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pl {

class WavFile {
public:
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    // Sample frames (one sample per channel each) in the data chunk.
    uint32_t frames = 0;
    // Interleaved samples; decoded only for 16-bit files and only when asked for.
    std::vector<int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }

    // With `headerOnly` the data chunk is measured but not decoded, which is all a
    // length query needs and works for every PCM depth.
    static bool Parse(std::span<const uint8_t> bytes, WavFile& out, std::string& error, bool headerOnly = false);
    static bool Load(const std::string& path, WavFile& out, std::string& error, bool headerOnly = false);
};

}  // namespace pl

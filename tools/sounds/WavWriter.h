#pragma once
// Writes 16-bit mono PCM as a canonical 44-byte-header WAV.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace synth

// Sound files are data the player's install can have damaged: every byte string is either
// a WAV the game can measure or one refused with a reason.
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "platform/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (bool headerOnly : {true, false}) {
        pl::WavFile wav;
        std::string error;
        const bool ok = pl::WavFile::Parse(bytes, wav, error, headerOnly);
        PL_FUZZ_CHECK(ok == error.empty(), "a refusal carries a reason, an accepted file none");
        if (!ok) continue;
        PL_FUZZ_CHECK(wav.channels > 0 && wav.sampleRate > 0 && wav.bitsPerSample > 0, "accepted format is usable");
        PL_FUZZ_CHECK(uint64_t(wav.frames) * wav.channels * ((wav.bitsPerSample + 7) / 8) <= size,
                      "the data chunk lies inside the file");
        if (!headerOnly && wav.bitsPerSample == 16)
            PL_FUZZ_CHECK(wav.samples.size() == uint64_t(wav.frames) * wav.channels, "every frame decoded");
        PL_FUZZ_CHECK(wav.Seconds() >= 0, "length is not negative");
    }
    return 0;
}

// Writes the game's sound effects as <out-dir>/<Name>.wav.
//   pl_sound_synth OUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Track.h"
#include "WavWriter.h"

// Exits with 2 for wrong usage, 1 for a directory or file failure and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A directory that already exists is not an error, so repeated runs work. Passing ec reports
    // failures there instead of throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "pl_sound_synth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const synth::Effect& effect : synth::Effects()) {
        const std::string path = (dir / (std::string(effect.name) + ".wav")).string();
        // The first failure ends the run; files already written stay in place.
        if (!synth::WriteWav(path, effect.make(), synth::kRate)) {
            std::fprintf(stderr, "pl_sound_synth: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

#pragma once
// The game's sound effects, each a recipe drawn into a Track. Names are the file names the
// game plays them by, spaces included.
#include <cstdint>
#include <span>
#include <vector>

namespace synth {

struct Effect {
    const char* name;
    std::vector<int16_t> (*make)();
};

std::span<const Effect> Effects();

}  // namespace synth

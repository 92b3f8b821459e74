#pragma once
// Modelled kinds: the toy box the game starts with ("Pack00") and the gem pack. Each
// model is built in its own units; the generator fits it to the object size.
#include <vector>

#include "content/Image.h"
#include "content/MeshBuilder.h"

namespace pl::content {

struct ToyModel {
    const char* name;
    void (*build)(MeshBuilder& mesh);
    // Models with printed faces draw their texture here (the die's pips).
    Image (*texture)() = nullptr;
    // Its size class, as a factor of the common object size: a house stands larger than a
    // button. Kept within ToyModels::kSmallest..kLargest, so the smallest stays easy to tap
    // and the largest still fits a tray slot.
    float size = 1.0f;
};

class ToyModels {
public:
    static constexpr float kSmallest = 0.85f;
    static constexpr float kLargest = 1.15f;

    static std::vector<ToyModel> Starter();
    static std::vector<ToyModel> Gems();
};

}  // namespace pl::content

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
};

class ToyModels {
public:
    static std::vector<ToyModel> Starter();
    static std::vector<ToyModel> Gems();
};

}  // namespace pl::content

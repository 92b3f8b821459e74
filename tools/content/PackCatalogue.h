#pragma once
// The 31 themed object packs in unlock order, eight kinds each. Most kinds are pictures
// from the colour emoji font; a pack without pictures is modelled (see ToyModels.h).
#include <string>
#include <vector>

namespace pl::content {

struct PackItem {
    const char* name;
    char32_t emoji;
};

struct PackTheme {
    const char* folder;
    const char* theme;
    std::vector<PackItem> items;  // empty: a modelled pack
};

class PackCatalogue {
public:
    static std::vector<PackTheme> Packs();
};

}  // namespace pl::content

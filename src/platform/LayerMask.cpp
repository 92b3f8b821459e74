/*
 * Finds layers by name in a table built at compile time and turns layer numbers into mask bits.
 * GetMask chains the two: an unknown name becomes -1, which Of turns into 0.
 */
#include "platform/LayerMask.h"

#include <array>

namespace pl {

namespace {
// Unnamed layers stay empty; only named ones can be found by name.
constexpr std::array<std::string_view, LayerMask::kCount> kLayerNames = [] {
    std::array<std::string_view, LayerMask::kCount> names{};
    names[LayerMask::kDefault] = "Default";
    names[LayerMask::kDragable] = "Dragable";
    return names;
}();
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot, layer 1.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (kLayerNames[size_t(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return kLayerNames[size_t(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Of(NameToLayer(n));
    return mask;
}

// The range test guards the shift, which is undefined for a negative count or for 32 and up. Layer
// 9 gives 0x200.
uint32_t LayerMask::Of(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }

}  // namespace pl

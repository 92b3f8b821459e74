#pragma once
// Physics layers: every scene object is on one of 32 layers (GameObject::Layer); raycasts
// take a mask of the layers they may hit. The names are fixed here rather than loaded, so
// a layer number means the same in code, scenes and tests.
//   const uint32_t mask = LayerMask::GetMask({"Dragable"});
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace pl {

class LayerMask {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kDragable = 9;  // the collectable objects in the ball
    static constexpr uint32_t kAll = ~0u;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Unknown names add nothing, so a typo gives a mask that hits nothing rather than all.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // 0 for a layer outside 0..31.
    static uint32_t Of(int layer);
};

}  // namespace pl

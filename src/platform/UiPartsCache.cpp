/*
 * Casts an object's components in one pass when its entry is new or its component count has
 * changed, and otherwise answers from the map. Entries of dead objects stay until Sweep erases
 * them.
 */
#include "platform/UiPartsCache.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiText.h"

namespace pl {

const UiPartsCache::Parts& UiPartsCache::Get(const GameObject& object) {
    // An insert may rehash the map, but entries keep their address, so a tree walk can hold a
    // parent's parts while asking for its children's.
    Parts& p = parts_[object.Id()];
    const auto& components = object.Components();
    // A new entry has count 0, which is not accepted as a match, so the first Get scans.
    if (p.componentCount == components.size() && p.componentCount != 0) return p;
    p = Parts{};
    p.componentCount = components.size();
    // The first of each kind wins, as GetComponent would answer.
    for (const auto& c : components) {
        Component* raw = c.get();
        if (!p.rect) p.rect = dynamic_cast<const RectTransform*>(raw);
        if (!p.canvas) p.canvas = dynamic_cast<const Canvas*>(raw);
        if (!p.group) p.group = dynamic_cast<const CanvasGroup*>(raw);
        if (auto* b = dynamic_cast<Button*>(raw)) p.buttons.push_back(b);
        if (auto* g = dynamic_cast<Graphic*>(raw)) {
            p.graphics.push_back({g, dynamic_cast<const Image*>(g), dynamic_cast<const UiText*>(g)});
        }
    }
    return p;
}

void UiPartsCache::Sweep(const Scene& scene) {
    if (parts_.size() <= sweepAbove_) return;
    std::erase_if(parts_, [&](const auto& entry) { return !scene.IsAlive(entry.first); });
    // 3000 survivors put the next sweep above 6000 entries; 200 leave it at 1024.
    sweepAbove_ = std::max<size_t>(1024, parts_.size() * 2);
}

}  // namespace pl

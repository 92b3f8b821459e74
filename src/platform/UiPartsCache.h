#pragma once
// Which UI components each scene object carries, looked up once and kept. The UI system
// walks every visible element every frame; asking each object with dynamic_cast what it is
// cost most of that walk. Components are only ever added to an object, never removed, and
// a reused object slot gets a new handle, so an entry stays right for as long as its
// object's handle and component count are unchanged.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/ObjectId.h"

namespace pl {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class UiText;
class Scene;

class UiPartsCache {
public:
    struct GraphicPart {
        Graphic* graphic = nullptr;
        const Image* image = nullptr;  // set when the graphic is an Image
        const UiText* text = nullptr;  // set when it is a UiText
    };
    struct Parts {
        size_t componentCount = 0;
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        const CanvasGroup* group = nullptr;
        std::vector<Button*> buttons;
        std::vector<GraphicPart> graphics;
    };

    // The reference stays valid until the next Sweep.
    const Parts& Get(const GameObject& object);
    // Forgets objects that have died, once enough of them may have piled up.
    void Sweep(const Scene& scene);
    size_t Size() const { return parts_.size(); }

private:
    std::unordered_map<ObjectId, Parts> parts_;
    size_t sweepAbove_ = 1024;
};

}  // namespace pl

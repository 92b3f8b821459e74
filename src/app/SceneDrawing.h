#pragma once
// Hands a frame's UI and particles to a renderer: the UI model's draw list becomes sprites
// and text on the overlay, every live particle effect becomes camera-facing billboards.
// Shared by the window and by anything else that draws a scene (screenshots, benchmarks).
#include <vector>

#include "platform/UiDrawItem.h"

namespace pl {

class Renderer;
class Scene;

class SceneDrawing {
public:
    // Queues everything of this frame on `renderer`; call before Renderer::Render.
    void Queue(Scene& scene, Renderer& renderer);

private:
    std::vector<UiDrawItem> items_;
};

}  // namespace pl

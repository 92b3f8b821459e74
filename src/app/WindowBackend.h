#pragma once
// What the main loop needs from the place the game runs in: a screen size, events, a frame
// time and somewhere to show the frame. Picked once at start-up (AppBackends.h): the
// headless one for tests, CI and the driver; a windowed one wraps the platform window and
// renderer.
#include <chrono>
#include <optional>
#include <string>

#include "platform/MathTypes.h"

namespace pl {

class Bitmap;
class Scene;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Pixels, portrait by default.
    virtual Vec2 PixelSize() const = 0;
    // Feeds pending input and size changes into the scene. False once the user has asked to
    // quit.
    virtual bool PollEvents(Scene& scene) = 0;
    // Real seconds the next frame stands for (a window measures and paces it; headless runs
    // use a fixed step so that they repeat exactly).
    virtual float NextFrameDelta() = 0;
    // Shows the frame that Scene::Tick just produced.
    virtual void Present(Scene& scene) = 0;
    // When a first plain frame was shown, before the renderer and the scene were built;
    // none for a window that shows nothing.
    virtual std::optional<std::chrono::steady_clock::time_point> SplashShown() const { return std::nullopt; }
    // The last drawn frame of `scene` (the one last presented), top row first; false (with
    // the reason) when nothing is drawn, as in headless runs.
    virtual bool Capture(Scene& scene, Bitmap& out, std::string& error) {
        (void)scene;
        (void)out;
        error = "headless runs draw nothing; run without --headless to take screenshots";
        return false;
    }
};

}  // namespace pl

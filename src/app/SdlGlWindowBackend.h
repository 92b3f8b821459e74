#pragma once
// The real window: SDL2 for the window, input and frame pacing, OpenGL for the picture.
#include <memory>

#include "app/SceneDrawing.h"
#include "app/WindowBackend.h"
#include "platform/Window.h"

namespace pl {

class Log;
class SdlWindow;
class GlRenderer;

struct SdlGlWindowBackendDef {
    int width = 540;
    int height = 960;
    std::string assetRoot;
    // Driven runs (scripts) step fixed frames and never wait for the display.
    bool paced = true;
    // -1: by renderer (see GlRendererDef).
    int msaaSamples = -1;
    // Towards the key light, world space (see GlRendererDef).
    Vec3 lightDirection{-0.45f, 0.8f, -0.6f};
    WindowCallbacks callbacks;
};

class SdlGlWindowBackend final : public WindowBackend {
public:
    // Null when no window or GL context can be made (the reason is logged and returned).
    static std::unique_ptr<SdlGlWindowBackend> Create(SdlGlWindowBackendDef def, Log& log, std::string& error);
    ~SdlGlWindowBackend() override;

    Vec2 PixelSize() const override;
    bool PollEvents(Scene& scene) override;
    float NextFrameDelta() override;
    void Present(Scene& scene) override;
    bool Capture(Scene& scene, Bitmap& out, std::string& error) override;
    std::optional<std::chrono::steady_clock::time_point> SplashShown() const override { return splashShown_; }

    GlRenderer& GetRenderer() { return *renderer_; }

private:
    SdlGlWindowBackend() = default;

    SdlGlWindowBackendDef def_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    SceneDrawing drawing_;
    bool drawn_ = false;
    std::optional<std::chrono::steady_clock::time_point> splashShown_;
    int targetFrameRate_ = 60;
};

}  // namespace pl

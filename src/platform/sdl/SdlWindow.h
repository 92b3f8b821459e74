#pragma once
// The desktop (and phone) window on SDL2 with an OpenGL context for the GL renderer.
//
// Input: the mouse is the single finger (left button), real touches are taken too and
// only the first finger down counts until it lifts; touches are kept from also arriving
// as synthetic mouse events. Escape (and a phone's back button) is the back key; F11 or
// Alt+Enter switches fullscreen.
// Lifecycle: minimising or going to the background pauses, restoring resumes (once each),
// focus changes and the close request are passed on.
#include <memory>
#include <string>

#include "platform/Window.h"

struct SDL_Window;
union SDL_Event;

namespace pl {

class Log;

enum class GlApi {
    Core33,  // desktop OpenGL 3.3 core profile
    Es30,    // OpenGL ES 3.0 (phones; Mesa offers it too)
};

struct SdlWindowDef {
    std::string title = "Pebble Loft";
    int width = 540;  // screen points; portrait
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    GlApi api = GlApi::Core33;
};

class SdlWindow : public Window {
public:
    // Null when SDL, the window or the GL context cannot be made; the reason is logged.
    static std::unique_ptr<SdlWindow> Create(const SdlWindowDef& def, Log& log);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Vec2 Size() const override { return size_; }
    Vec2 PixelSize() const override { return pixelSize_; }
    float Dpi() const override { return dpi_; }
    void PollEvents(Input& input) override;
    bool QuitRequested() const override { return quit_; }
    bool Paused() const override { return paused_; }
    bool Fullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool fullscreen) override;
    void Present() override;
    float PaceFrame(int targetFrameRate) override;
    // Fills the window with one colour and shows it at once: a frame for the player while
    // the renderer and the scene are still being built.
    void ShowPlainFrame(const Color& color);

    // One event as PollEvents handles it (the queue is read by PollEvents itself).
    void HandleEvent(const SDL_Event& event, Input& input);
    GlApi Api() const { return api_; }
    // Mouse/touch coordinates to pixels with the origin at the bottom-left.
    Vec2 PointToPixel(float x, float y) const;

private:
    SdlWindow(Log& log) : log_(log) {}
    void RefreshSize();
    void SetPaused(bool paused);
    void Quit();

    Log& log_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Core33;
    Vec2 size_{0, 0};
    Vec2 pixelSize_{0, 0};
    float dpi_ = 160;
    bool fullscreen_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool vsync_ = false;
    int refreshRate_ = 60;

    // The finger that owns the pointer: the mouse, one touch, or neither.
    enum class Owner { None, Mouse, Touch };
    Owner owner_ = Owner::None;
    int64_t finger_ = 0;

    uint64_t lastFrame_ = 0;  // performance counter at the previous PaceFrame
    double nextDue_ = 0;      // seconds on the performance counter when the next frame is due
};

}  // namespace pl

#pragma once
// The app's window as the engine sees it: its size, the events that become pointer and
// back-key input, the app lifecycle (sent to the background and back, focus, quit),
// the fullscreen switch, presenting a frame and pacing the frame rate.
#include <functional>

#include "platform/MathTypes.h"

namespace pl {

class Input;

// Any member may be empty. Each fires once per change: a second minimise without a
// restore in between does not pause twice.
struct WindowCallbacks {
    std::function<void()> onPause;   // minimised or sent to the background
    std::function<void()> onResume;  // back from there
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    std::function<void()> onQuit;
    std::function<void(Vec2 pixelSize)> onResize;
};

class Window {
public:
    virtual ~Window() = default;

    // Size in screen points, and of the drawable in pixels (larger on a high-DPI screen).
    virtual Vec2 Size() const = 0;
    virtual Vec2 PixelSize() const = 0;
    virtual float Dpi() const = 0;

    // Empties the event queue: pointer and back key go to `input` (pixels, bottom-left
    // origin, as Input expects), lifecycle changes to the callbacks.
    virtual void PollEvents(Input& input) = 0;
    virtual bool QuitRequested() const = 0;
    virtual bool Paused() const = 0;

    virtual bool Fullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }

    // Shows the frame the renderer drew.
    virtual void Present() = 0;
    // Waits until the next frame of `targetFrameRate` is due, by sleeping (never spinning)
    // or by leaving it to vsync when the display runs at that rate, and returns the real
    // seconds since the previous call, capped at a quarter second so a stall does not
    // become one giant step. A rate of 0 or less does not wait.
    virtual float PaceFrame(int targetFrameRate) = 0;

    void SetCallbacks(WindowCallbacks callbacks) { callbacks_ = std::move(callbacks); }

protected:
    WindowCallbacks callbacks_;
};

}  // namespace pl

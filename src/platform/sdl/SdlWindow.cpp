#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <set>
#include <string>
#endif

#include "platform/Input.h"
#include "platform/Log.h"

namespace pl {

namespace {

#if defined(__SANITIZE_ADDRESS__)
std::set<std::string> MappedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// The system's GL driver keeps a few allocations for the life of the process, held by its
// own globals, and SDL unloads the driver when the video subsystem quits, before the leak
// check at exit. With those globals gone from the scan, the check would report the blocks
// as lost, under addresses of whatever got mapped there later. In a sanitizer build every
// library the GL start-up brought in stays mapped, so what it holds stays reachable, and
// a leak the check reports is ours.
void KeepMappedSince(const std::set<std::string>& before) {
    for (const std::string& name : MappedLibraries()) {
        if (before.count(name)) continue;
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
}
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowDef& def, Log& log) {
#if defined(__SANITIZE_ADDRESS__)
    const std::set<std::string> mappedBefore = MappedLibraries();
#endif
    // A touch must arrive once: as a finger, not also as a mouse click made up from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.Error(std::string("window: SDL video cannot start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow(log));
    w->api_ = def.api;
    if (def.api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    // Multisampled frames are drawn off screen and copied to the window, so its framebuffer
    // needs no samples; without multisampling they are drawn straight into it, with depth.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                  def.height, flags);
    if (!w->window_) {
        log.Error(std::string("window: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        log.Error(std::string("window: cannot create an OpenGL context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
#if defined(__SANITIZE_ADDRESS__)
    KeepMappedSince(mappedBefore);
#endif
    w->vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!def.vsync) SDL_GL_SetSwapInterval(0);
    if (def.vsync && !w->vsync_) log.Info("window: no vsync; frames are paced by sleeping");
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) w->refreshRate_ = mode.refresh_rate;
    w->fullscreen_ = def.fullscreen;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) w->dpi_ = ddpi;
    w->RefreshSize();
    w->lastFrame_ = SDL_GetPerformanceCounter();
    w->nextDue_ = double(w->lastFrame_) / double(SDL_GetPerformanceFrequency());
    log.Info("window: " + std::to_string(int(w->pixelSize_.x)) + "x" + std::to_string(int(w->pixelSize_.y)) +
             " pixels, " + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + " video");
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    size_ = {float(w), float(h)};
    pixelSize_ = {float(pw > 0 ? pw : w), float(ph > 0 ? ph : h)};
}

Vec2 SdlWindow::PointToPixel(float x, float y) const {
    // Mouse coordinates name a point's top-left corner; its centre is half a point on.
    const Vec2 scale = size_.x > 0 && size_.y > 0 ? pixelSize_ / size_ : Vec2{1, 1};
    return {(x + 0.5f) * scale.x, (size_.y - (y + 0.5f)) * scale.y};
}

void SdlWindow::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    const auto& cb = paused ? callbacks_.onPause : callbacks_.onResume;
    if (cb) cb();
}

void SdlWindow::Quit() {
    if (quit_) return;
    quit_ = true;
    if (callbacks_.onQuit) callbacks_.onQuit();
}

void SdlWindow::PollEvents(Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, input);
}

void SdlWindow::HandleEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A finger held while the app loses focus will never be seen lifting.
                    if (owner_ != Owner::None) input.FeedPointer(PointerPhase::Up, input.PointerPosition());
                    owner_ = Owner::None;
                    if (callbacks_.onFocusLost) callbacks_.onFocusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (callbacks_.onFocusGained) callbacks_.onFocusGained();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: {
                    const Vec2 before = pixelSize_;
                    RefreshSize();
                    if (pixelSize_ != before && callbacks_.onResize) callbacks_.onResize(pixelSize_);
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.FeedBackKey();
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) ToggleFullscreen();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (owner_ != Owner::None) break;
            owner_ = Owner::Mouse;
            input.FeedPointer(PointerPhase::Down, PointToPixel(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ != Owner::Mouse) break;
            input.FeedPointer(PointerPhase::Move, PointToPixel(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (owner_ != Owner::Mouse) break;
            owner_ = Owner::None;
            input.FeedPointer(PointerPhase::Up, PointToPixel(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (owner_ != Owner::None) break;
            owner_ = Owner::Touch;
            finger_ = int64_t(e.tfinger.fingerId);
            input.FeedPointer(PointerPhase::Down, {e.tfinger.x * pixelSize_.x, (1 - e.tfinger.y) * pixelSize_.y});
            break;
        case SDL_FINGERMOTION:
            if (owner_ != Owner::Touch || int64_t(e.tfinger.fingerId) != finger_) break;
            input.FeedPointer(PointerPhase::Move, {e.tfinger.x * pixelSize_.x, (1 - e.tfinger.y) * pixelSize_.y});
            break;
        case SDL_FINGERUP:
            if (owner_ != Owner::Touch || int64_t(e.tfinger.fingerId) != finger_) break;
            owner_ = Owner::None;
            input.FeedPointer(PointerPhase::Up, {e.tfinger.x * pixelSize_.x, (1 - e.tfinger.y) * pixelSize_.y});
            break;
        default:
            break;
    }
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_.Warning(std::string("window: fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    const Vec2 before = pixelSize_;
    RefreshSize();
    if (pixelSize_ != before && callbacks_.onResize) callbacks_.onResize(pixelSize_);
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

void SdlWindow::ShowPlainFrame(const Color& color) {
    glViewport(0, 0, int(pixelSize_.x), int(pixelSize_.y));
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
}

float SdlWindow::PaceFrame(int targetFrameRate) {
    const double freq = double(SDL_GetPerformanceFrequency());
    const auto now = [&] { return double(SDL_GetPerformanceCounter()) / freq; };
    // With vsync the swap already waits for the display; sleeping as well would make the
    // two rhythms beat against each other. A hidden window is not swapped at the display's
    // pace, so it always sleeps.
    const bool displayPaces = vsync_ && !paused_ && targetFrameRate >= refreshRate_ - 1;
    if (targetFrameRate > 0 && !displayPaces) {
        const double period = 1.0 / targetFrameRate;
        nextDue_ += period;
        double t = now();
        // Far behind (a stall, a breakpoint): start the rhythm again rather than racing.
        if (t > nextDue_ + period) nextDue_ = t;
        while (t < nextDue_ - 0.0005) {
            SDL_Delay(Uint32(std::max(1.0, std::floor((nextDue_ - t) * 1000.0))));
            t = now();
        }
    }
    const uint64_t counter = SDL_GetPerformanceCounter();
    const double dt = double(counter - lastFrame_) / freq;
    lastFrame_ = counter;
    return float(std::clamp(dt, 0.0, 0.25));
}

}  // namespace pl

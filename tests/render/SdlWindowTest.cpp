/*
 * Feeds hand-made SDL events to a window on the offscreen driver and checks what comes out:
 * pointer and key state in Input, the fullscreen, paused and quit flags, and the order of the
 * lifecycle callbacks. The small builders at the top fill in the events, and the fixture opens the
 * window and records each callback by name in calls. Feed hands events straight to HandleEvent;
 * only the last test goes through SDL's own queue and PollEvents. Input keeps its one-frame flags
 * until EndFrame or a fresh Input, so tests that look at several frames must clear them in
 * between.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/sdl/SdlWindow.h"

using namespace pl;

namespace {

// SDL_Event is a union, so the type decides whether the motion or the button member gets filled.
// Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, counted from the top-left, unlike the mouse's
// whole window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Create, because SDL picks its video driver when the video subsystem
        // starts. The last argument overwrites a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindowDef def;
        def.vsync = false;
        window = SdlWindow::Create(def, log);
        ASSERT_NE(window, nullptr) << "no window on the offscreen driver";
        WindowCallbacks cb;
        cb.onPause = [this] { calls.push_back("pause"); };
        cb.onResume = [this] { calls.push_back("resume"); };
        cb.onFocusLost = [this] { calls.push_back("focus lost"); };
        cb.onFocusGained = [this] { calls.push_back("focus gained"); };
        cb.onQuit = [this] { calls.push_back("quit"); };
        window->SetCallbacks(std::move(cb));
    }
    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) window->HandleEvent(e, input);
    }

    // Declared before the window, which is created with it, so that it is destroyed after the
    // window.
    Log log;
    std::unique_ptr<SdlWindow> window;
    Input input;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(SdlWindowTest, OpensPortraitAtTheDefaultSize) {
    EXPECT_EQ(window->Size(), (Vec2{540, 960}));
    // A high-density display can have more pixels than window units, so the pixel size is only
    // bounded from below.
    EXPECT_GE(window->PixelSize().x, 540);
    EXPECT_GE(window->PixelSize().y, 960);
    EXPECT_FALSE(window->QuitRequested());
    EXPECT_FALSE(window->Paused());
}

TEST_F(SdlWindowTest, MouseAndFirstFingerBecomeTheOnePointer) {
    const Vec2 mouseAt = window->PointToPixel(100, 200);
    // SDL counts y down from the top, the pointer counts it up from the bottom, and the half aims
    // at the pixel's centre: (100, 200) becomes (100.5, 759.5).
    EXPECT_EQ(mouseAt, (Vec2{100.5f, 960 - 200.5f}));
    // Flipped like the mouse but without the half pixel: 0.75 down from the top is 0.25 up from
    // the bottom, which gives (135, 240).
    const Vec2 fingerAt{0.25f * 540, 0.25f * 960};  // normalised (0.25, 0.75) from the top-left
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        bool down, held, up;
        // Where the pointer is after the last event. A lift moves it too: the first finger
        // released at (0.5, 0.5) ends at (270, 480), not where it was pressed.
        Vec2 position;
    } cases[] = {
        {"mouse press", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)}, true, true, false, mouseAt},
        {"mouse click",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEBUTTONUP, 100, 200)},
         true, false, true, mouseAt},
        {"mouse drag",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEMOTION, 300, 100)},
         true, true, false, window->PointToPixel(300, 100)},
        {"hover without a press is no touch", {Mouse(SDL_MOUSEMOTION, 300, 100)}, false, false, false, {0, 0}},
        {"right button", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT)}, false, false, false, {0, 0}},
        {"mouse made up from a touch",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         false, false, false, {0, 0}},
        {"finger press", {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f)}, true, true, false, fingerAt},
        {"second finger is ignored",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.1f),
          Finger(SDL_FINGERMOTION, 2, 0.8f, 0.2f), Finger(SDL_FINGERUP, 2, 0.8f, 0.2f)},
         true, true, false, fingerAt},
        {"first finger lifts",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.1f),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         true, false, true, {270, 480}},
        {"mouse ignored while a finger is down",
         {Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10),
          Mouse(SDL_MOUSEMOTION, 20, 20), Mouse(SDL_MOUSEBUTTONUP, 20, 20)},
         true, true, false, fingerAt},
        {"finger ignored while the mouse is down",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f),
          Finger(SDL_FINGERUP, 1, 0.9f, 0.9f)},
         true, true, false, mouseAt},
    };
    for (const auto& tc : cases) {
        input = Input();
        // Each case starts with nothing held: let go of whatever the last one held.
        window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input);
        // Letting go of a held pointer records a lift, which would be taken for the case's own, so
        // Input is replaced once more.
        input = Input();
        Feed(tc.events);
        // A case's events all fall in one frame, so a click reports both down and up while held is
        // already false.
        EXPECT_EQ(input.PointerDown(), tc.down) << tc.name;
        EXPECT_EQ(input.PointerHeld(), tc.held) << tc.name;
        EXPECT_EQ(input.PointerUp(), tc.up) << tc.name;
        EXPECT_EQ(input.PointerPosition(), tc.position) << tc.name;
    }
}

TEST_F(SdlWindowTest, LosingFocusLetsGoOfAHeldPointer) {
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    // Ends the frame of the press, so that the focus loss is handled in a later frame with the
    // pointer still held.
    input.EndFrame();
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    // The release that follows outside the window is not a second lift.
    input.EndFrame();
    Feed({Mouse(SDL_MOUSEBUTTONUP, 100, 200), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(input.PointerUp());
    EXPECT_EQ(calls, (std::vector<std::string>{"focus lost", "focus gained"}));
}

TEST_F(SdlWindowTest, BackKeyIsEscapeOrThePhoneBackButtonPressedOnce) {
    const struct {
        SDL_Event key;
        bool back;
    } cases[] = {
        {Key(SDLK_ESCAPE), true},
        {Key(SDLK_AC_BACK), true},
        {Key(SDLK_ESCAPE, 0, 1), false},  // auto-repeat of a held key
        {Key(SDLK_BACKSPACE), false},
    };
    for (const auto& tc : cases) {
        // Clears the previous key's one-frame flag; otherwise the Escape and back presses would
        // still show in the cases that expect false.
        input.EndFrame();
        Feed({tc.key});
        EXPECT_EQ(input.BackKeyDown(), tc.back) << tc.key.key.keysym.sym;
    }
}

// The steps run on one window and build on each other: on with F11, unchanged by its repeat and by
// plain Enter, off with Alt+Enter, on again with the keypad's Enter and the right Alt.
TEST_F(SdlWindowTest, F11AndAltEnterSwitchFullscreen) {
    const struct {
        SDL_Event key;
        bool fullscreenAfter;
    } steps[] = {
        {Key(SDLK_F11), true},
        {Key(SDLK_F11, 0, 1), true},  // held, not pressed again
        {Key(SDLK_RETURN), true},     // Enter alone does nothing
        {Key(SDLK_RETURN, KMOD_LALT), false},
        {Key(SDLK_KP_ENTER, KMOD_RALT), true},
    };
    for (const auto& s : steps) {
        Feed({s.key});
        EXPECT_EQ(window->Fullscreen(), s.fullscreenAfter) << s.key.key.keysym.sym;
    }
}

TEST_F(SdlWindowTest, LifecycleCallbacksFireOncePerChange) {
    Feed({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(window->Paused());
    Feed({WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(window->Paused());
    // The phone's background and foreground events lead to the same callbacks as minimising and
    // restoring.
    Feed({Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)});
    Feed({Plain(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_CLOSE), Plain(SDL_APP_TERMINATING)});
    EXPECT_TRUE(window->QuitRequested());
    // Nine events make five calls: each doubled minimise or restore counts once, and the three
    // ways of quitting report a single quit.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "pause", "resume", "quit"}));
}

TEST_F(SdlWindowTest, QueuedEventsArriveThroughPollEvents) {
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    // The event names no window of its own, and PollEvents must still deliver it.
    down.button.windowID = 0;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event esc = Key(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    window->PollEvents(input);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.BackKeyDown());
    SDL_Event e;
    EXPECT_EQ(SDL_PollEvent(&e), 0) << "PollEvents leaves the queue empty";
}

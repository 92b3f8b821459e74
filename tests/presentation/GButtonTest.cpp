/*
 * Presses a button through the scene and checks the feedback GButton gives: the face sinks, a
 * sound plays, a haptic pulse fires, and release lifts the face again. Whether the button is
 * interactable picks between that and a refusal sound, while flags and the stored vibrate setting
 * switch single parts off. Face movement and pulses can be read straight after the press, but
 * sounds need one more frame before they reach the device. The last test adds the helper that
 * hides a separate shadow image during a press.
 */
#include "presentation/GButton.h"

#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "presentation/GButtonRealShadowHelper.h"
#include "support/GameSceneFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// A 400x200 button in the middle of the screen with a face that can sink and a shadow.
class GButtonTest : public GameSceneFixture {
protected:
    GButtonTest() {
        GameObject& canvas = scene->CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& go = scene->CreateObject("Button", &canvas.transform());
        go.AddComponent<RectTransform>().sizeDelta = {400, 200};
        go.AddComponent<Image>();
        button = &go.AddComponent<Button>();
        GameObject& shadowObject = scene->CreateObject("Shadow", &go.transform());
        shadowObject.AddComponent<RectTransform>();
        shadow = &shadowObject.AddComponent<Image>();
        // The shadow and the face are children of the button; with raycasts off they do not take
        // the pointer from the button's own Image.
        shadow->raycastTarget = false;
        GameObject& faceObject = scene->CreateObject("Graphic", &go.transform());
        face = &faceObject.AddComponent<RectTransform>();
        face->anchoredPosition = {5, 10};
        faceObject.AddComponent<Image>().raycastTarget = false;
        press = &go.AddComponent<GButton>();
        // Set before the first frame, because a GButton that starts without a face logs an error.
        press->graphic = face;
        Frames(1);
        // Drops whatever was recorded during setup, so each test sees the sounds of its own
        // presses.
        audio.ClearPlayed();
    }

    Button* button = nullptr;
    Image* shadow = nullptr;
    RectTransform* face = nullptr;
    GButton* press = nullptr;
};

}  // namespace

TEST_F(GButtonTest, PressSinksTheFaceWithSoundAndAPulseAndReleaseLiftsIt) {
    PressDown("Canvas/Button");
    // The face drops 22 units from its resting y: 10 - 22 = -12. Its x stays at 5.
    EXPECT_EQ(face->anchoredPosition, (Vec2{5, 10 - 22}));
    Frames(1);
    EXPECT_EQ(Played(), std::vector<std::string>{"Button2"});
    EXPECT_EQ(haptics.Pulses(), std::vector<HapticType>{HapticType::LightImpact});
    Release("Canvas/Button");
    EXPECT_EQ(face->anchoredPosition, (Vec2{5, 10}));
}

TEST_F(GButtonTest, APressOnADisabledButtonOnlySaysNo) {
    button->interactable = false;
    PressDown("Canvas/Button");
    Frames(1);
    EXPECT_EQ(face->anchoredPosition, (Vec2{5, 10}));
    EXPECT_EQ(Played(), std::vector<std::string>{"ui_decline"});
    EXPECT_TRUE(haptics.Pulses().empty());
}

TEST_F(GButtonTest, FlagsSwitchEachPartOfTheFeedbackOff) {
    struct Case {
        const char* what;
        // Values in the table follow this order. A pulse needs both vibrate (the component's flag)
        // and vibrateSetting (the stored preference), so each has a case that turns it off alone.
        bool vibrate, soundActive, soundInactive, shadowLike, interactable, vibrateSetting;
        bool sinks;
        std::vector<std::string> sounds;
        size_t pulses;
    };
    const Case cases[] = {
        {"no sound", true, false, true, true, true, true, true, {}, 1},
        {"no haptics", false, true, true, true, true, true, true, {"Button2"}, 0},
        {"haptics off in settings", true, true, true, true, true, false, true, {"Button2"}, 0},
        {"not shadow-like", true, true, true, false, true, true, false, {"Button2"}, 1},
        {"disabled, no refusal sound", true, true, false, true, false, true, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press->canVibrate = c.vibrate;
        press->canPlaySoundActive = c.soundActive;
        press->canPlaySoundInActive = c.soundInactive;
        press->isShadowLike = c.shadowLike;
        button->interactable = c.interactable;
        store.SetInt("vibrate", c.vibrateSetting ? 1 : 0);
        audio.ClearPlayed();
        haptics.Clear();
        PressDown("Canvas/Button");
        EXPECT_EQ(face->anchoredPosition.y, c.sinks ? 10 - 22 : 10);
        Frames(1);
        EXPECT_EQ(Played(), c.sounds);
        EXPECT_EQ(haptics.Pulses().size(), c.pulses);
        Release("Canvas/Button");
        // Holds for the cases that never sank as well: a release that simply added 22 would put
        // the face at 32. It also leaves the face at rest for the next case.
        EXPECT_EQ(face->anchoredPosition.y, 10);
    }
}

TEST_F(GButtonTest, AButtonDisabledWhileHeldKeepsItsFaceDown) {
    PressDown("Canvas/Button");
    // Disabled between press and release: the release then leaves the face alone, at y = -12.
    button->interactable = false;
    Release("Canvas/Button");
    EXPECT_EQ(face->anchoredPosition, (Vec2{5, 10 - 22}));
    button->interactable = true;
    // The second press begins with the face already down. Ending at 10 means the resting place is
    // remembered; moving relative to the current place would go from -12 to -34 and back to -12.
    Tap("Canvas/Button");
    EXPECT_EQ(face->anchoredPosition, (Vec2{5, 10}));
}

TEST_F(GButtonTest, AMissingFaceIsLoggedWithTheParentsName) {
    GameObject& go = scene->CreateObject("Bare", &At("Canvas").transform());
    go.AddComponent<RectTransform>();
    go.AddComponent<Button>();
    // The graphic is left null on purpose. The error names the parent, Canvas, to help find the
    // button in the hierarchy.
    go.AddComponent<GButton>();
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "under Canvas"));
}

TEST_F(GButtonTest, TheRealShadowGoesAwayWhileHeld) {
    GButtonRealShadowHelper& helper = At("Canvas/Button").AddComponent<GButtonRealShadowHelper>();
    helper.shadow = shadow;
    PressDown("Canvas/Button");
    EXPECT_FALSE(shadow->Enabled());
    Release("Canvas/Button");
    EXPECT_TRUE(shadow->Enabled());

    // A refused press must not hide the shadow, just as it does not sink the face.
    button->interactable = false;
    PressDown("Canvas/Button");
    EXPECT_TRUE(shadow->Enabled());
    Release("Canvas/Button");
}

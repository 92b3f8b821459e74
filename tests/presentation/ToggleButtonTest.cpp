/*
 * Drives the settings switches and the tap-feedback component inside the shared game-scene
 * fixture, then compares the shown picture with what was stored, played or pulsed. A click on the
 * sound or haptics switch writes its setting, and the picture has followed by the time the call
 * returns. Effects are observed through the fixture's store, audio and haptics, which record what
 * the components did.
 */
#include "presentation/ToggleButton.h"

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "presentation/ButtonMusic.h"
#include "presentation/ButtonSound.h"
#include "presentation/ButtonTapSound.h"
#include "presentation/ButtonVibrate.h"
#include "support/GameSceneFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class ToggleButtonTest : public GameSceneFixture {
protected:
    // The status Image sits on the same object as the toggle, and its sprites are plainly "on" and
    // "off", so a test reads the shown state straight from the sprite name.
    template <class T>
    T& Make() {
        GameObject& go = scene->CreateObject("Switch");
        Image& status = go.AddComponent<Image>();
        T& toggle = go.AddComponent<T>();
        toggle.status = status;
        toggle.onSprite = "on";
        toggle.offSprite = "off";
        return toggle;
    }
    std::string Sprite(ToggleButton& t) { return t.status->sprite; }
};

}  // namespace

TEST_F(ToggleButtonTest, TheBaseShowsAStateAndDoesNothingElse) {
    ButtonMusic& music = Make<ButtonMusic>();
    music.UpdateStatus(true);
    EXPECT_EQ(Sprite(music), "on");
    music.UpdateStatus(false);
    EXPECT_EQ(Sprite(music), "off");
    // The sprite must still be "off" after a click and an UpdateStatus() without an argument:
    // neither picks a new state here, while for the switches below both follow the stored setting.
    music.OnClicked();
    music.UpdateStatus();
    EXPECT_EQ(Sprite(music), "off");
    EXPECT_FALSE(store.HasKey("sound"));
    EXPECT_FALSE(store.HasKey("vibrate"));
}

TEST_F(ToggleButtonTest, TheSoundSwitchFlipsTheSetting) {
    ButtonSound& sound = Make<ButtonSound>();
    sound.UpdateStatus();
    EXPECT_EQ(Sprite(sound), "on");
    sound.OnClicked();
    // The fallback of -1 cannot be mistaken for a written 0 or 1, so a missing write fails the
    // check.
    EXPECT_EQ(store.GetInt("sound", -1), 0);
    EXPECT_EQ(Sprite(sound), "off");
    sound.OnClicked();
    EXPECT_EQ(store.GetInt("sound", -1), 1);
    EXPECT_EQ(Sprite(sound), "on");
    EXPECT_TRUE(haptics.Pulses().empty());
}

TEST_F(ToggleButtonTest, TheHapticsSwitchPulsesOnlyWhenSwitchedOn) {
    ButtonVibrate& vibrate = Make<ButtonVibrate>();
    store.SetInt("vibrate", 0);
    vibrate.UpdateStatus();
    EXPECT_EQ(Sprite(vibrate), "off");
    vibrate.OnClicked();
    EXPECT_EQ(store.GetInt("vibrate", -1), 1);
    EXPECT_EQ(Sprite(vibrate), "on");
    EXPECT_EQ(haptics.Pulses(), std::vector<HapticType>{HapticType::LightImpact});
    vibrate.OnClicked();
    EXPECT_EQ(store.GetInt("vibrate", -1), 0);
    EXPECT_EQ(Sprite(vibrate), "off");
    EXPECT_EQ(haptics.Pulses().size(), 1u);
}

TEST_F(ToggleButtonTest, TapFeedbackComesOnPressAsItsFlagsAndTheSettingsAllow) {
    struct Case {
        const char* what;
        bool sound, vibrate, vibrateSetting;
        std::vector<std::string> sounds;
        size_t pulses;
    };
    const Case cases[] = {
        {"both", true, true, true, {"Button2"}, 1},
        {"neither", false, false, true, {}, 0},
        {"sound only", true, false, true, {"Button2"}, 0},
        {"haptics off in settings", true, true, false, {"Button2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& go = scene->CreateObject("Tap");
        ButtonTapSound& tap = go.AddComponent<ButtonTapSound>();
        tap.playSoundByDefault = c.sound;
        tap.vibrateByDefault = c.vibrate;
        // Store, audio and haptics outlive a case, so the setting is rewritten and both recordings
        // are emptied before the press; otherwise the sound and pulse of "both" would be counted
        // again in "neither".
        store.SetInt("vibrate", c.vibrateSetting ? 1 : 0);
        audio.ClearPlayed();
        haptics.Clear();
        tap.OnPointerDown(PointerEventData{});
        tap.OnPointerUp(PointerEventData{});
        Frames(1);
        EXPECT_EQ(Played(), c.sounds);
        EXPECT_EQ(haptics.Pulses().size(), c.pulses);
    }
}

/*
 * Drives the pause pop-up by its buttons and the back key, and checks what each press leaves
 * behind: the level's touch state, the open pop-ups, the current state, the profile's switches,
 * sounds, pulses and opened links. StatePauseTest opens the pop-up by name over a Game state in
 * which no level has started yet. StatePauseInPlayTest plays level 5 and taps the real pause
 * button, so there are level objects to clear. Where a result comes after a delay, the test lets
 * scene time run before it looks.
 */
#include "screens/StatePause.h"

#include "platform/HapticDevice.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/headless/HeadlessHapticDevice.h"
#include "presentation/AudioSystem.h"
#include "presentation/UiFactory.h"
#include "presentation/VibrateManager.h"
#include "profile/GameData.h"
#include "home/ScreenFixture.h"
#include "screens/PlaySceneFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class StatePauseTest : public ScreenFixture {
protected:
    // Home -> Game, then the pause pop-up open over it.
    void StartPaused() {
        Start();
        Manager().LoadState("Game");
        // The change to Game gets 0.4 s to run before the pop-up is opened over it.
        scene->AdvanceSeconds(0.4f);
        Open("Pause");
    }
};

// The pause pop-up over a level in play on the whole play scene, opened by its button: going
// home from it puts the level's objects away, so the ball empties.
class StatePauseInPlayTest : public PlaySceneFixture {
protected:
    // Leaves the test with level 5 in play and the pop-up open. A failed ASSERT returns from this
    // helper alone, so the calling test still runs on and reports its own checks.
    void PlayPaused() {
        Build({{"level", 5}});
        Play(5);
        Tap("Game/ButtonPause");
        Seconds(0.5f);
        ASSERT_TRUE(PopupOpen("Pause"));
        ASSERT_FALSE(LevelPutAway());
    }
    // Tells by the empty list of dragable objects, which would look the same before a level was
    // built. That is why PlayPaused asserts the opposite first: a later true is then a real
    // change.
    bool LevelPutAway() { return GameManager::I().DragableObjects().empty(); }
};

}  // namespace

TEST_F(StatePauseTest, CloseResumesTheLevel) {
    StartPaused();
    // The test pauses the level itself, so that the close button has a pause to undo.
    Level().OnPause();
    Click(ButtonAt("Pause/ButtonClose"));
    EXPECT_TRUE(Level().IsTouchDisabled()) << "the level takes touches after its resume delay";
    scene->AdvanceSeconds(0.5f);
    EXPECT_FALSE(Level().IsTouchDisabled());
    EXPECT_FALSE(PopupOpen("Pause"));
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
}

TEST_F(StatePauseInPlayTest, HomeButtonAndBackKeyBothLeaveTheLevelForHome) {
    // Both ways out must pass the same checks. Reopen comes first in each pass because the pass
    // before it ended at Home with its level put away.
    for (bool viaBackKey : {false, true}) {
        SCOPED_TRACE(viaBackKey ? "back key" : "home button");
        Reopen();
        PlayPaused();
        if (viaBackKey) {
            PressBack();
        } else {
            Click(ButtonAt("Pause/ButtonHome"));
        }
        // The objects must outlast the press itself and be gone 0.5 s later, so clearing them
        // belongs to the change of state and not to the button's handler.
        EXPECT_FALSE(LevelPutAway());
        Seconds(0.5f);
        EXPECT_TRUE(LevelPutAway());
        EXPECT_EQ(StateManager::I().CurrentStateName(), "Home");
        EXPECT_FALSE(PopupOpen("Pause"));
    }
}

TEST_F(StatePauseInPlayTest, HomeStillComesWhileTheGameClockIsStopped) {
    PlayPaused();
    // At time scale 0 a wait counted in game time would never end. The level is still put away
    // within 0.1 s, so the way home cannot depend on that clock.
    scene->Time().SetTimeScale(0);
    Click(ButtonAt("Pause/ButtonHome"));
    Seconds(0.1f);
    EXPECT_TRUE(LevelPutAway());
}

TEST_F(StatePauseTest, RestartStartsALowLevelAtOnceAndALaterOneThroughBoosterSelection) {
    // The levels lie on both sides of the limit: 2 is the highest that starts at once and 3 the
    // lowest that stops at booster selection.
    for (int level : {1, 2, 3, 5}) {
        SCOPED_TRACE(level);
        Reset();
        GameData::ForceUpdateLevel(level);
        StartPaused();
        // Without this check a level that was already running would let the low levels pass with
        // no help from the restart button.
        ASSERT_FALSE(LevelStarted());
        Click(ButtonAt("Pause/ButtonRestart"));
        scene->AdvanceSeconds(0.5f);
        if (level <= 2) {
            EXPECT_TRUE(LevelStarted()) << "booster selection's Play starts the level at once";
            EXPECT_TRUE(Manager().ShowingPopups().empty());
        } else {
            EXPECT_FALSE(LevelStarted());
            // Exactly one pop-up means that the pause pop-up has gone and was not left beneath
            // booster selection. It is an ASSERT because back() on an empty list is undefined.
            ASSERT_EQ(Manager().ShowingPopups().size(), 1u);
            EXPECT_EQ(Manager().ShowingPopups().back()->Name(), "StateBoosterSelect");
            EXPECT_FALSE(Manager().StateBoosterSelection->ButtonClose->ActiveInHierarchy())
                << "no way out but into the level";
        }
    }
}

// The row under the resume button is one kind of button: round, of one size, on one line;
// the resume button is the largest thing on the panel and lies above the row.
TEST_F(StatePauseTest, ResumeComesFirstAndBiggestOverARowOfAlikeRoundButtons) {
    StartPaused();
    auto rectOf = [&](const std::string& path) { return ButtonAt(path).gameObject().GetComponent<RectTransform>()->ScreenRect(); };
    // The sound button is the yardstick for the row. In its own pass the size and line checks
    // compare it with itself, and only the sprite and icon checks can fail.
    const Rect first = rectOf("Pause/Sound");
    for (const char* path : {"Pause/Sound", "Pause/Vibrate", "Pause/ButtonRating", "Pause/ButtonLeaderboard"}) {
        SCOPED_TRACE(path);
        Button& b = ButtonAt(path);
        EXPECT_EQ(UiFactory::FaceOf(b)->sprite, "button_round");
        ASSERT_NE(UiFactory::IconOf(b), nullptr);
        const Rect r = rectOf(path);
        EXPECT_FLOAT_EQ(r.width, first.width);
        EXPECT_FLOAT_EQ(r.height, first.height);
        EXPECT_FLOAT_EQ(r.Center().y, first.Center().y);
    }
    const Rect resume = rectOf("Pause/ButtonResume");
    // Screen y grows upward, so y is a rectangle's lower edge and y + height its upper one. The
    // resume button's lower edge must clear the row's upper edge; the check for the two lower
    // buttons is the mirror of this.
    EXPECT_GT(resume.y, first.y + first.height) << "resume lies above the row";
    for (const char* path : {"Pause/ButtonHome", "Pause/ButtonRestart"}) {
        const Rect r = rectOf(path);
        // Size is compared by area, so a button may be taller than the resume button as long as it
        // covers less.
        EXPECT_GT(resume.width * resume.height, r.width * r.height) << path;
        EXPECT_LT(r.y + r.height, first.y) << path << " lies below the row";
    }
}

TEST_F(StatePauseTest, ResumeButtonClosesThePauseAndGivesTheLevelBack) {
    StartPaused();
    Level().OnPause();
    Click(ButtonAt("Pause/ButtonResume"));
    scene->AdvanceSeconds(0.5f);
    EXPECT_FALSE(Level().IsTouchDisabled());
    EXPECT_FALSE(PopupOpen("Pause"));
}

TEST_F(StatePauseTest, SwitchesShowTheProfileAndCarryOverToSettings) {
    StartPaused();
    // Nothing has touched the profile yet, so this also pins its starting state: both switches on.
    EXPECT_EQ(pause->Sound->sprite, "icon_sound_on");
    EXPECT_EQ(pause->Vibrate->sprite, "icon_vibrate_on");
    Click(ButtonAt("Pause/Sound"));
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_EQ(pause->Sound->sprite, "icon_sound_off");
    // Only the pressed switch may change its icon; vibration stays on until its own press.
    EXPECT_EQ(pause->Vibrate->sprite, "icon_vibrate_on");
    Click(ButtonAt("Pause/Vibrate"));
    EXPECT_FALSE(GameData::GetIsVibrate());
    EXPECT_EQ(pause->Vibrate->sprite, "icon_vibrate_off");

    // The settings pop-up is entered directly and none of its buttons is pressed, so the off icons
    // there come from what the pause pop-up changed.
    setting->OnEnter(true);
    EXPECT_EQ(setting->Sound->sprite, "icon_sound_off");
    EXPECT_EQ(setting->Vibrate->sprite, "icon_vibrate_off");
}

TEST_F(StatePauseTest, SwitchesAreObeyedBySoundAndHaptics) {
    StartPaused();
    AudioSystem::I().playEffect("Button2");
    scene->Tick(kFrame);
    VibrateManager::I().Haptic(HapticType::LightImpact);
    // The counts are running totals that are never cleared in this test, so each later number
    // builds on this base of one sound and one pulse.
    ASSERT_EQ(audio.Played().size(), 1u);
    ASSERT_EQ(haptics.Pulses().size(), 1u);

    // Each press gives its own feedback first, under the settings as they were: the sound
    // switch clicks and ticks, then the haptics switch only ticks (sound is off by then).
    Click(ButtonAt("Pause/Sound"));
    Click(ButtonAt("Pause/Vibrate"));
    // Sounds go from 1 to 2 by the sound switch's click. Pulses go from 1 to 3, one tick for each
    // of the two presses.
    EXPECT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(haptics.Pulses().size(), 3u);
    AudioSystem::I().playEffect("Button2");
    scene->Tick(kFrame);
    VibrateManager::I().Haptic(HapticType::LightImpact);
    EXPECT_EQ(audio.Played().size(), 2u) << "muted";
    EXPECT_EQ(haptics.Pulses().size(), 3u) << "haptics off";

    // Back on: the haptics switch clicks (sound is on again), and answers its switching on
    // with one tick.
    Click(ButtonAt("Pause/Sound"));
    Click(ButtonAt("Pause/Vibrate"));
    // The sound switch is pressed while both are off and adds nothing. The haptics switch then
    // adds one click, 2 + 1 = 3, and its answering tick, 3 + 1 = 4.
    EXPECT_EQ(audio.Played().size(), 3u);
    EXPECT_EQ(haptics.Pulses().size(), 4u) << "haptics switched back on answer with one tick";
    AudioSystem::I().playEffect("Button2");
    scene->Tick(kFrame);
    VibrateManager::I().Haptic(HapticType::LightImpact);
    EXPECT_EQ(audio.Played().size(), 4u);
    EXPECT_EQ(haptics.Pulses().size(), 5u);
}

TEST_F(StatePauseTest, RatingOpensTheStorePage) {
    StartPaused();
    Click(ButtonAt("Pause/ButtonRating"));
    // The whole list is compared, so opening the page twice would fail just like opening a wrong
    // one.
    EXPECT_EQ(links.Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pebbleloft.game"});
}

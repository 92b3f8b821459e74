#include "screens/StateHome.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/TextLayout.h"
#include "platform/UiText.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "profile/GameData.h"
#include "home/ScreenFixture.h"
#include "services/AnalyticsEventLog.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateHomeTest : public ScreenFixture {};

}  // namespace

TEST_F(StateHomeTest, EveryNamedWidgetSitsBelowTheHomeRoot) {
    Start();
    for (const char* name : {"ButtonPlay", "TextLevel", "CoinQuanlity", "Coin", "ImageSetting", "TRButton",
                             "TextLevelChestProgress", "ImageProgressLevel", "ButtonLevelChest", "LevelChestImage",
                             "LevelChestIncompletePart", "LevelChestCompletePart", "TextStarChestProgress",
                             "ImageProgressStar", "ButtonStarChest", "StarChestImage", "StarChestInconpletePart",
                             "StarChestCompletePart", "Background", "BackgroundNormal", "BackgroundBlur",
                             "ButtonShop", "ButtonSetting", "ButtonLeaderboard"}) {
        EXPECT_NE(scene->FindPath(std::string("Home/") + name), nullptr) << name;
    }
    EXPECT_EQ(home->GetCanvas()->sortingOrder, 0);
    // Pop-ups must draw over home, whose order is 0.
    EXPECT_GT(pause->GetCanvas()->sortingOrder, 0);
    EXPECT_EQ(scene->FindPath("Home/Title")->GetComponent<Image>()->sprite, "title_logo");
}

TEST_F(StateHomeTest, EnterShowsTheProfileAndLocksPlayForAMoment) {
    // Stored levels count from zero: 6 is shown as "LEVEL 7".
    GameData::ForceUpdateLevel(6);
    GameData::IncreaseGem(250);
    Start();
    EXPECT_EQ(home->TextLevel->text, "LEVEL 7");
    EXPECT_EQ(home->CoinQuanlity->text, "250");
    EXPECT_EQ(home->_canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(home->ButtonPlay->interactable);
    scene->AdvanceSeconds(0.15f);
    // At about 0.15 s the button is still locked and the icon is partly faded in; by about 0.35 s
    // both have finished.
    EXPECT_FALSE(home->ButtonPlay->interactable);
    EXPECT_LT(home->ImageSetting->Alpha(), 1.0f);
    scene->AdvanceSeconds(0.2f);
    EXPECT_TRUE(home->ButtonPlay->interactable);
    EXPECT_FLOAT_EQ(home->ImageSetting->Alpha(), 1.0f);
}

TEST_F(StateHomeTest, ChestDisplaysFollowTheProfile) {
    struct Case {
        int level, chestReward, stars;
        const char* levelText;
        float levelFill;
        bool levelFull;
        const char* starText;
        bool starFull;
    };
    // The level target is five times the chest reward, and the bar covers only the last five
    // levels. Level 8 with reward 2 shows 9/10 and fills (9 - 5) / 5 = 0.8. Level 2 with reward 2
    // shows 3/10, and as 3 is below 5 the bar stays at 0. The star chest is full at 1000, not at
    // 999.
    const Case cases[] = {
        {8, 2, 0, "9/10", 0.8f, false, "0/1000", false},
        {9, 2, 999, "10/10", 1.0f, true, "999/1000", false},
        {0, 1, 1000, "1/5", 0.2f, false, "1000/1000", true},
        {2, 2, 500, "3/10", 0.0f, false, "500/1000", false},
    };
    Start();
    // One home screen serves all the cases, so a full chest followed by an unfilled one also
    // checks that UpdateProgressChest undoes the pulse, the open art and the enabled button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        GameData::ForceUpdateLevel(c.level);
        GameData::SetInt("LevelChestReward", c.chestReward);
        GameData::SetInt("StarChestProgress", c.stars);
        home->UpdateProgressChest();
        EXPECT_EQ(home->TextLevelChestProgress->text, c.levelText);
        EXPECT_NEAR(home->ImageProgressLevel->fillAmount, c.levelFill, 1e-5f);
        EXPECT_EQ(home->ButtonLevelChest->interactable, c.levelFull);
        EXPECT_EQ(home->LevelChestCompletePart->ActiveSelf(), c.levelFull);
        EXPECT_EQ(home->LevelChestIncompletePart->ActiveSelf(), !c.levelFull);
        EXPECT_EQ(scene->Tweens().IsActive(home->SequenceLevelChest), c.levelFull);
        EXPECT_EQ(home->TextStarChestProgress->text, c.starText);
        EXPECT_EQ(home->ButtonStarChest->interactable, c.starFull);
        EXPECT_EQ(home->StarChestCompletePart->ActiveSelf(), c.starFull);
        EXPECT_EQ(scene->Tweens().IsActive(home->SequenceStarChest), c.starFull);
    }
}

TEST_F(StateHomeTest, AFullChestPulsesAndStopsWhenEmptied) {
    GameData::SetInt("StarChestProgress", 1000);
    Start();
    scene->AdvanceSeconds(0.5f);
    // Half a second in, the pulse is near its peak of 1.07.
    EXPECT_NEAR(home->StarChestImage->transform().LocalScale().x, 1.07f, 0.01f);
    GameData::ResetStarChestProgress();
    home->UpdateProgressChest();
    EXPECT_FLOAT_EQ(home->StarChestImage->transform().LocalScale().x, 1.0f);
    scene->AdvanceSeconds(0.3f);
    // The scale was already back to 1 right after the update; still being 1 after 0.3 s shows that
    // the pulse was stopped and not merely reset for a moment.
    EXPECT_FLOAT_EQ(home->StarChestImage->transform().LocalScale().x, 1.0f);
}

TEST_F(StateHomeTest, PlayRoutesByLevelAndSavedGame) {
    struct Case {
        int level;
        bool saved;
        bool straightToGame;
    };
    // Levels 0 to 2 skip the booster choice and 3 is the first that shows it. The two rows for
    // level 7 differ only in the saved game, which also skips the choice.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, true},
                          {3, false, false}, {7, false, false}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.saved ? " saved" : ""));
        // A new scene and an empty profile for each case, so a saved game cannot leak into the
        // next. The profile has to be written after this and before Start.
        Reset();
        GameData::ForceUpdateLevel(c.level);
        if (c.saved) GameData::SaveGame("{\"level\":7}");
        Start();
        // Lets the lock on the play button run out; a click before that would meet a disabled
        // button.
        scene->AdvanceSeconds(0.3f);

        Click(*home->ButtonPlay);
        if (c.straightToGame) {
            EXPECT_FALSE(home->ButtonPlay->interactable);
            EXPECT_TRUE(Manager().IsShieldOn());
            EXPECT_FALSE(LevelStarted()) << "the level starts once the switch is under way";
            // The switch takes 0.3 s, so at 0.35 s the game screen is current and the shield is
            // down, yet the level has not begun. It starts within the next 0.2 s.
            scene->AdvanceSeconds(0.35f);
            EXPECT_EQ(Manager().CurrentStateName(), "Game");
            EXPECT_FALSE(Manager().IsShieldOn());
            EXPECT_FALSE(LevelStarted());
            scene->AdvanceSeconds(0.2f);
            EXPECT_TRUE(LevelStarted());
        } else {
            // The pre-level choice first, with a way back home; its Play starts the level.
            EXPECT_FALSE(LevelStarted());
            scene->AdvanceSeconds(0.5f);
            ASSERT_EQ(Manager().ShowingPopups().size(), 1u);
            EXPECT_EQ(Manager().ShowingPopups().back()->Name(), "StateBoosterSelect");
            EXPECT_TRUE(Manager().StateBoosterSelection->ButtonClose->ActiveInHierarchy());
            Click(ButtonAt("StateBoosterSelect/ButtonPlay"));
            // On this route the level has started as soon as the click is done, before the switch
            // to the game screen has finished.
            EXPECT_TRUE(LevelStarted());
            // Leaves time for the pop-up to close and for the 0.3 s switch.
            scene->AdvanceSeconds(0.6f);
            EXPECT_EQ(Manager().CurrentStateName(), "Game");
        }
    }
}

TEST_F(StateHomeTest, PlayIsIgnoredWhileTheManagerIsBusy) {
    Start();
    scene->AdvanceSeconds(0.3f);
    Manager().LoadPopup("Setting");
    // Opening a pop-up sets the busy flag at once, so no time needs to pass before the click.
    ASSERT_TRUE(Manager().IsBusy());
    Click(*home->ButtonPlay);
    // Long enough for the pop-up to finish opening, which shows that the click was dropped and not
    // held back until the manager was free.
    scene->AdvanceSeconds(1.0f);
    EXPECT_EQ(Manager().CurrentStateName(), "Home");
    EXPECT_FALSE(LevelStarted());
}

TEST_F(StateHomeTest, ExitFadesTheScreenAndShowsTheTray) {
    Start();
    GameObject& tray = scene->CreateObject("BlockHolder");
    home->BlockHolder = &tray;
    // The tray was attached after Start had already entered home, so home is entered again to let
    // it hide the tray.
    home->OnEnter(false);
    EXPECT_FALSE(tray.ActiveSelf());
    scene->AdvanceSeconds(0.5f);
    home->OnExit(true);
    // The tray is back as soon as OnExit returns, while the screen itself is still fading.
    EXPECT_TRUE(tray.ActiveSelf());
    scene->AdvanceSeconds(0.45f);
    EXPECT_FLOAT_EQ(home->_canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(home->ImageSetting->Alpha(), 0.0f);
}

TEST_F(StateHomeTest, BackdropRisesAndBlursForPlayAndSettlesOnHome) {
    Start();
    home->BackgroundOnPlay();
    // Playing lifts the backdrop by 400 and swaps the normal picture for the blurred one; going
    // home must reverse all three values in the same time.
    scene->AdvanceSeconds(0.35f);
    EXPECT_FLOAT_EQ(home->Background->anchoredPosition.y, 400.0f);
    EXPECT_FLOAT_EQ(home->BackgroundBlur->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(home->BackgroundNormal->Alpha(), 0.0f);
    home->BackgroundOnHome();
    scene->AdvanceSeconds(0.35f);
    EXPECT_FLOAT_EQ(home->Background->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(home->BackgroundBlur->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(home->BackgroundNormal->Alpha(), 1.0f);
}

TEST_F(StateHomeTest, BackKeySendsTheAppBackOnlyWithNoPopupOpen) {
    int movedBack = 0;
    AppEnvironment::I().SetMoveTaskToBack([&] { ++movedBack; });
    Start();
    Open("Setting");
    PressBack();
    EXPECT_EQ(movedBack, 0);
    // The settings pop-up takes the key without closing, so it has to be closed through the
    // manager below.
    EXPECT_TRUE(PopupOpen("Setting"));

    Manager().ExitPopUp();
    // A closing pop-up stays on the manager's list until its exit ends and would take the next
    // back key as well.
    scene->AdvanceSeconds(0.5f);
    PressBack();
    EXPECT_EQ(movedBack, 1);
    // Exactly one event, so the press taken by the pop-up was not logged as leaving the game.
    EXPECT_EQ(AnalyticsEventLog::I().Names(AnalyticsEventLog::kApp), std::vector<std::string>{"user_exit_game"});
}

TEST_F(StateHomeTest, SideButtonsOpenTheirPopupsAndHideTheTopRightGroup) {
    Start();
    scene->AdvanceSeconds(0.3f);
    Click(ButtonAt("Home/ButtonSetting"));
    EXPECT_TRUE(PopupOpen("Setting"));
    EXPECT_FALSE(home->TRButton->ActiveSelf());
    Manager().ExitPopUp();
    // No time is advanced here: ExitPopUp shows the group again immediately, not at the end of the
    // closing animation.
    EXPECT_TRUE(home->TRButton->ActiveSelf());
}

// Set in the game's own font, the chest cards' words fit them: each title on one line, the
// fullest progress inside its bar clear of the rounded ends, and the open chest's art below
// the title.
TEST_F(StateHomeTest, ChestCardsFitTheirWordsAndTheOpenChestLeavesTheTitleClear) {
    // Real glyph widths are needed for these checks, so the game's font is loaded through the SDL
    // rasterizer.
    auto fonts = SdlTextRasterizer::Create({.assetRoot = PL_ASSET_DIR}, log);
    ASSERT_NE(fonts, nullptr);
    // Level 99 with reward 20 gives 100/100 (5 x 20), and 1000 stars fill the other card, so both
    // cards show their open chest and a long progress text.
    GameData::ForceUpdateLevel(99);
    GameData::SetInt("LevelChestReward", 20);
    GameData::IncreaseStarChestProgress(1000);
    Start();
    ASSERT_EQ(home->TextStarChestProgress->text, "1000/1000");
    ASSERT_EQ(home->TextLevelChestProgress->text, "100/100");
    auto widthOf = [&](const UiText& label) {
        // The allowance grows with the font: at size 50 it adds 8 to the measured width.
        const TextLayoutDef def{.size = int(label.fontSize), .bold = label.bold};
        // The outline adds a little on either side.
        return TextLayout::LineWidth(label.text, def, *fonts) + 0.16f * label.fontSize;
    };
    for (const char* prefix : {"Level", "Star"}) {
        SCOPED_TRACE(prefix);
        const std::string card = std::string("Home/Button") + prefix + "Chest";
        const UiText& title = *scene->FindPath(card + "/" + prefix + "ChestTitle")->GetComponent<UiText>();
        const RectTransform& titleRect = *title.gameObject().GetComponent<RectTransform>();
        EXPECT_LE(widthOf(title), titleRect.RectSize().x) << title.text << " wraps";
        const TextLayoutDef wrap{.size = int(title.fontSize), .bold = title.bold, .maxWidth = titleRect.RectSize().x};
        // The width check above includes the outline; this one runs the real line breaking at the
        // title's width, which could still split the text.
        EXPECT_EQ(TextLayout::BreakLines(title.text, wrap, *fonts).size(), 1u);

        const UiText& progress = *(std::string(prefix) == "Level" ? home->TextLevelChestProgress : home->TextStarChestProgress);
        const RectTransform& bar = *scene->FindPath(card + "/" + prefix + "ChestBar")->GetComponent<RectTransform>();
        // Each rounded end takes half the bar's height, so the height is subtracted once for both:
        // a bar 200 wide and 30 high leaves 170 for the text.
        EXPECT_LE(widthOf(progress), bar.RectSize().x - bar.RectSize().y) << progress.text << " overflows its bar";

        const Rect art = scene->FindPath(card + "/" + prefix + "ChestCompletePart")->GetComponent<RectTransform>()->ScreenRect();
        // The art's position matters only while it is shown, so a card not displaying its open
        // chest ends the test here.
        ASSERT_TRUE(scene->FindPath(card + "/" + prefix + "ChestCompletePart")->ActiveInHierarchy());
        // Screen y grows upwards, so this compares the top edge of the art with the bottom edge of
        // the title.
        EXPECT_LE(art.y + art.height, titleRect.ScreenRect().y) << "the open chest reaches into the title";
    }
}

// The title is laid out for a portrait phone; on a landscape window it must still keep
// clear of the top edge, and its subtitle of the chest cards below it.
TEST_F(StateHomeTest, TheTitleKeepsAMarginFromTheTopOnEveryShape) {
    Start();
    // Three portrait shapes, from a tall phone to a 3:4 tablet, and one landscape window.
    for (const Vec2 screen : {Vec2{540, 960}, Vec2{1080, 2400}, Vec2{768, 1024}, Vec2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        scene->SetScreenSize(screen);
        // The rectangles are read after a frame has run with the new size.
        scene->Tick(kFrame);
        const Rect title = scene->FindPath("Home/Title")->GetComponent<RectTransform>()->ScreenRect();
        const Rect subtitle = scene->FindPath("Home/Subtitle")->GetComponent<RectTransform>()->ScreenRect();
        const Rect chest = scene->FindPath("Home/ButtonLevelChest")->GetComponent<RectTransform>()->ScreenRect();
        // With y growing upwards the top edge is at screen.y, and 3% of the height must stay free:
        // on the 720 high window the title has to end at or below 698.4.
        EXPECT_LE(title.Max().y, screen.y * 0.97f) << "the title touches the top edge";
        EXPECT_GE(subtitle.Min().y, chest.Max().y) << "the subtitle runs into the chest cards";
    }
}

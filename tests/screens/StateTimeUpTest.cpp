// The time-up pop-up on the whole play scene: which layout an opening shows, the two
// continues, the coin shop fallback, the two-step decline and the video coins' day.
#include "screens/PlaySceneFixture.h"

#include <algorithm>
#include <vector>

#include "gameplay/DragableObject.h"
#include "platform/CanvasGroup.h"
#include "profile/TimeFromEventHelper.h"
#include "screens/StateGame.h"
#include "screens/StateTimeUp.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateTimeUpTest : public PlaySceneFixture {
protected:
    StateTimeUp& Popup() { return *StateManager::I().StateTimeUp; }
    // The coin continue exists twice, once per layout: kCoinContinue sits beside the video
    // continue, and kCoinOnly stands in the layout that has no video continue.
    static constexpr const char* kVideoContinue = "TimeUp/Panel/FreePart/VideoContinue";
    static constexpr const char* kCoinContinue = "TimeUp/Panel/FreePart/ButtonCoinContinue";
    static constexpr const char* kCoinOnly = "TimeUp/Panel/CoinPart/ButtonCoinContinue";
    static constexpr const char* kVideoCoins = "TimeUp/Panel/VideoReward";
    static constexpr const char* kDecline = "TimeUp/Panel/NoThanksCanvasgroup/ButtonNoThanks";
    static constexpr const char* kBalance = "TimeUp/Panel/CoinCounter/CoinValue";
};

}  // namespace

TEST_F(StateTimeUpTest, TheLayoutFollowsTheSettingTodaysContinueAndTheVideo) {
    struct Case {
        const char* name;
        int setting;
        bool video;
        int dailyFreeHoursAgo;  // < 0: never
        bool twoOptions, dailyLabel, videoContinueLive;
    };
    // Setting 0 allows one video continue a day, and setting 1 offers it without that limit. Under
    // 0 the two-option layout needs a loaded video and no continue taken today: two hours before
    // noon is 10:00 the same day, while twenty hours before is 16:00 the day before. Under 1 the
    // layout stays even without a video, but its video button is dead.
    const Case cases[] = {
        {"daily, first today, video loaded", 0, true, -1, true, true, true},
        {"daily, taken this morning", 0, true, 2, false, true, true},
        {"daily, taken yesterday", 0, true, 20, true, true, true},
        {"daily, no video", 0, false, -1, false, true, false},
        {"always, no video", 1, false, 2, true, false, false},
        {"always, video loaded", 1, true, 2, true, false, true},
    };
    Build({{"level", 3}});
    Play(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfigMgr::I().optionLimitContinueVideo = c.setting;
        if (c.dailyFreeHoursAgo < 0) {
            store.DeleteKey("dailyFree");
        } else {
            // The event is stamped with the wall clock's time, so the clock is wound back for the
            // stamp and returned to noon before the pop-up compares the days.
            scene->Wall().Set(kNoon - c.dailyFreeHoursAgo * kHour);
            TimeFromEventHelper::OnEventExecute(StateTimeUp::FREE_CONTINUE);
            scene->Wall().Set(kNoon);
        }
        // Set before the opening, because the layout depends on whether a video is loaded.
        Video(c.video);
        StateGame& game = *StateManager::I().StateGame;
        game.OpenTimeUp(true);
        Seconds(0.6f);
        ASSERT_EQ(Top(), "TimeUp");
        EXPECT_EQ(Active("TimeUp/Panel/FreePart"), c.twoOptions);
        EXPECT_EQ(Active("TimeUp/Panel/CoinPart"), !c.twoOptions);
        EXPECT_EQ(Active(kVideoCoins), !c.twoOptions) << "the video coins only beside the coin continue alone";
        EXPECT_EQ(Active("TimeUp/Panel/DailyFreeLabel"), c.dailyLabel);
        EXPECT_EQ(Popup().BackgroundRectTransform->sizeDelta,
                  c.twoOptions ? Popup().TimeUpPartSizedeltaFull : Popup().TimeUpPartSizedeltaNotFull);
        // The video button belongs to the two-option layout, so its state matters only when that
        // layout shows.
        if (c.twoOptions) {
            EXPECT_EQ(ButtonAt(kVideoContinue).interactable, c.videoContinueLive);
        }
        // An opening with true is a loss to the clock and shows the time-up ribbon; the other
        // ribbon belongs to a loss to the full tray.
        EXPECT_TRUE(Active("TimeUp/Panel/Ribbon/TimeUpPart"));
        EXPECT_FALSE(Active("TimeUp/Panel/Ribbon/NoMovePart"));
        // Closed without continuing or declining, so the same level serves the next case.
        StateManager::I().ExitPopUp();
        Seconds(0.6f);
    }
}

TEST_F(StateTimeUpTest, AVideoContinueGivesAFreshMinuteOnceADayAndAFailedOneGivesNothing) {
    Build({{"level", 3}});
    Play(3);
    Video(true);
    RunClockOut();
    ASSERT_EQ(Top(), "TimeUp");
    ASSERT_TRUE(Popup().TwoOptions());
    EXPECT_EQ(General("TimeUp"), 1);

    network->ForceNextOutcome(HouseVideoNetwork::Outcome::ClosedEarly);
    Tap(kVideoContinue);
    Seconds(0.3f);
    EXPECT_EQ(Top(), "TimeUp") << "closed early: the pop-up stays";
    // A video closed early must leave neither the day's mark nor a counted continue, or the one
    // free continue would be used up for nothing.
    EXPECT_FALSE(store.HasKey("dailyFree"));
    EXPECT_EQ(GameData::GetInt("ContinueCount"), 0);

    Seconds(1.2f);  // the next video loads
    ASSERT_TRUE(ButtonAt(kVideoContinue).interactable);
    network->ForceNextOutcome(HouseVideoNetwork::Outcome::Rewarded);
    audio.ClearPlayed();
    Tap(kVideoContinue);
    Seconds(0.6f);
    EXPECT_FALSE(PopupOpen("TimeUp"));
    // The tolerance is needed because the clock is already running again by the time it is read.
    EXPECT_NEAR(GameManager::I().ClockController->RemainTime(), 60.0f, 1.0f) << "the clock starts again at a minute";
    EXPECT_FALSE(GameManager::I().IsTouchDisabled());
    EXPECT_TRUE(WasPlayed("Update Cut"));
    EXPECT_TRUE(store.HasKey("dailyFree"));
    EXPECT_EQ(GameData::GetInt("ContinueCount"), 1);

    // Later the same day the free video continue is gone.
    Seconds(1.5f);
    RunClockOut();
    ASSERT_EQ(Top(), "TimeUp");
    // The wait above is longer than a video takes to load, so it is the day's mark that removes
    // the option, not a missing video.
    EXPECT_FALSE(Popup().TwoOptions());
    EXPECT_TRUE(Active("TimeUp/Panel/DailyFreeLabel"));
}

TEST_F(StateTimeUpTest, ACoinContinueAt99OpensTheShopAndAt100CountsDownAndContinues) {
    // One coin short of the price of 100, so the first press can only lead to the shop.
    Build({{"level", 3}, {"diamond", 99}});
    Play(3);
    Video(false);
    RunClockOut();
    ASSERT_EQ(Top(), "TimeUp");
    ASSERT_FALSE(Popup().TwoOptions());
    EXPECT_EQ(Text("TimeUp/Panel/CoinPart/ButtonCoinContinue/Graphic/TextCoinToContinue"), "100");
    Tap(kCoinOnly);
    Seconds(0.6f);
    EXPECT_EQ(Top(), "Shop");
    EXPECT_EQ(GameData::GetGem(), 99) << "nothing taken";

    // The free gift in the shop, then back: the pop-up's balance is current.
    Tap("Shop/Panel/PackFree/ButtonFree");
    // Lets the coin flight finish, as the shield would swallow the tap on the shop's close button.
    // The gift makes 99 + 10 = 109.
    Seconds(1.5f);
    EXPECT_EQ(GameData::GetGem(), 109);
    Tap("Shop/Panel/ButtonClose");
    Seconds(0.6f);
    ASSERT_EQ(Top(), "TimeUp");
    EXPECT_EQ(Text(kBalance), "109");

    Tap(kCoinOnly);
    // The price is taken from the balance at the press, 109 - 100 = 9; only the label counts down
    // afterwards.
    EXPECT_EQ(GameData::GetGem(), 9);
    EXPECT_EQ(GameData::GetInt("ContinueCount"), 1) << "counted at the press";
    EXPECT_EQ(General("CoinContinue"), 1);
    EXPECT_EQ(Limited("CoinContinue"), 1);
    EXPECT_TRUE(StateManager::I().IsShieldOn()) << "the count-down runs behind the shield";
    // The label is caught between 109 and 9 here, and 0.2 s later it has reached 9. The pop-up
    // closes after that.
    Seconds(0.15f);
    const int shown = std::stoi(Text(kBalance));
    EXPECT_LT(shown, 109);
    EXPECT_GT(shown, 9) << "half-way down";
    Seconds(0.2f);
    EXPECT_EQ(Text(kBalance), "9");
    Seconds(0.6f);
    EXPECT_FALSE(PopupOpen("TimeUp"));
    EXPECT_NEAR(GameManager::I().ClockController->RemainTime(), 60.0f, 1.0f);
}

TEST_F(StateTimeUpTest, AFullTrayContinuedForCoinsEmptiesTheTray) {
    Build({{"level", 3}, {"diamond", 150}});
    Play(3);
    Video(false);
    GameManager& gm = GameManager::I();
    // Seven different kinds picked, as seven taps would: the level is lost to the full tray.
    std::vector<int> kinds;
    // Takes objects until every slot holds a different kind, passing over empty references,
    // objects already in the tray and kinds already picked. The picks go straight into the holder,
    // without touches.
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        DragableObject* o = r.Get();
        if (!o || gm.InTray(*o) || std::find(kinds.begin(), kinds.end(), o->Index()) != kinds.end()) continue;
        kinds.push_back(o->Index());
        gm.AddObjectToHolder(*o, false, true);
        if (kinds.size() == size_t(GameManager::kTraySlots)) break;
    }
    // With fewer than seven kinds in the level the tray would not fill, and the loss checked below
    // would never come.
    ASSERT_EQ(kinds.size(), size_t(GameManager::kTraySlots));
    Seconds(0.8f);  // the loss 0.2 s after the seventh, then the pop-up's opening
    ASSERT_TRUE(gm.IsOutOfBox());
    ASSERT_EQ(Top(), "TimeUp");
    EXPECT_TRUE(Active("TimeUp/Panel/Ribbon/NoMovePart"));
    Tap(kCoinOnly);
    // Covers the count-down, the closing of the pop-up and the delayed emptying of the tray.
    Seconds(1.2f);
    EXPECT_FALSE(PopupOpen("TimeUp"));
    EXPECT_FALSE(gm.IsOutOfBox()) << "the tray is emptied 0.3 s after the continue";
    EXPECT_TRUE(gm.HoldObjects().empty());
    EXPECT_EQ(GameData::GetGem(), 50);
}

TEST_F(StateTimeUpTest, TheDeclineWaitsThenShowsTheLostStarsThenFails) {
    Build({{"level", 3}});
    Play(3);
    Video(false);
    // Planted before the loss, since the decline takes the number of lost stars from it.
    StateManager::I().StateGame->StarCount = 3;
    RunClockOut();
    audio.ClearPlayed();
    Tap(kDecline);
    EXPECT_EQ(Top(), "TimeUp") << "held back for the first two seconds";
    // Height 0 means the lost-stars part is still folded away, so the early press did not even
    // begin the decline.
    EXPECT_EQ(Popup().SadStarparent->sizeDelta.y, 0.0f);
    Seconds(2.5f);
    // Now past the two-second hold, this press only unfolds the lost stars. The level fails at the
    // next one.
    Tap(kDecline);
    Seconds(0.4f);
    EXPECT_TRUE(WasPlayed("GameOver"));
    EXPECT_EQ(Text("TimeUp/Panel/SadStarparent/SadStarContent/SadStarQuantity"), "3");
    EXPECT_EQ(Text("TimeUp/Panel/SadStarparent/SadStarContent/Lost"), "stars lost");
    // The part unfolds by animation, so the height is compared with half a unit to spare.
    EXPECT_NEAR(Popup().SadStarparent->sizeDelta.y, Popup().SadStarParentHeight, 0.5f);
    EXPECT_EQ(Top(), "TimeUp");
    Tap(kDecline);
    Seconds(0.8f);
    EXPECT_EQ(Top(), "Fail");

    // One star is lost in the singular.
    StateManager::I().ExitPopUpAll();
    Seconds(0.8f);
    Play(3);
    StateManager::I().StateGame->StarCount = 1;
    RunClockOut();
    Seconds(2.5f);
    Tap(kDecline);
    Seconds(0.4f);
    EXPECT_EQ(Text("TimeUp/Panel/SadStarparent/SadStarContent/Lost"), "star lost");

    // With no stars the first press loses at once.
    StateManager::I().ExitPopUpAll();
    Seconds(0.8f);
    Play(3);
    StateManager::I().StateGame->StarCount = 0;
    RunClockOut();
    Seconds(2.5f);
    // With nothing to show as lost, the middle step is skipped and one press leads to the fail
    // pop-up.
    Tap(kDecline);
    Seconds(0.8f);
    EXPECT_EQ(Top(), "Fail");
}

TEST_F(StateTimeUpTest, OpeningsAndContinuesSendTheirMilestones) {
    // Both counts start one short of a milestone: the first loss makes TimeUpCount 5, and the
    // first continue makes ContinueCount 2. The 500 coins more than cover that continue's price of
    // 100.
    Build({{"level", 3}, {"TimeUpCount", 4}, {"ContinueCount", 1}, {"diamond", 500}});
    Play(3);
    Video(false);
    RunClockOut();
    EXPECT_EQ(GameData::GetInt("TimeUpCount"), 5);
    EXPECT_EQ(General("TimeUp_5"), 1);
    EXPECT_EQ(Limited("TimeUp_5"), 1);
    Tap(kCoinOnly);
    // The continue has to finish and hand back a running clock before it can be run out again.
    Seconds(1);
    EXPECT_EQ(General("Continue_2"), 1);
    EXPECT_EQ(Limited("Continue_2"), 0) << "a general event only";
    RunClockOut();
    EXPECT_EQ(GameData::GetInt("TimeUpCount"), 6);
    // The sixth opening is counted but is no milestone, so no event goes out for it.
    EXPECT_EQ(General("TimeUp_6"), 0);
}

TEST_F(StateTimeUpTest, TenVideoCoinsADayThenTheCountdownUntilUtcMidnight) {
    Build({{"level", 3}, {"diamond", 0}});
    // A device two hours east of UTC: the day still turns at 00:00 UTC, not at local midnight.
    scene->Wall().SetLocalOffsetMinutes(120);
    Play(3);
    // Uses up the daily video continue, because the video coins appear only in the layout with the
    // coin continue alone.
    TimeFromEventHelper::OnEventExecute(StateTimeUp::FREE_CONTINUE);  // one option today
    GameData::SetInt("VideoCoinCount", 9);
    // The hour is chosen so that the two calendars disagree: locally the next day has already
    // begun, while in UTC an hour of the old one remains. The event is stamped after the jump, so
    // the nine videos count for this UTC day.
    scene->Wall().Set(kNoon + 11 * kHour);  // 23:00 UTC, 01:00 local
    TimeFromEventHelper::OnEventExecute("VideoCoin");
    Video(true);
    RunClockOut();
    ASSERT_EQ(Top(), "TimeUp");
    ASSERT_FALSE(Popup().TwoOptions());
    EXPECT_EQ(Text("TimeUp/Panel/VideoReward/Badge/VideoCoinCount"), "1");
    ASSERT_TRUE(ButtonAt(kVideoCoins).interactable);

    network->ForceNextOutcome(HouseVideoNetwork::Outcome::Rewarded);
    Tap(kVideoCoins);
    Frames(2);
    EXPECT_EQ(GameData::GetGem(), 10);
    EXPECT_EQ(GameData::GetInt("VideoCoinCount"), 10);
    EXPECT_TRUE(StateManager::I().IsShieldOn()) << "the coin flight runs behind the shield";
    EXPECT_FALSE(Active("TimeUp/Panel/VideoReward/Badge"));
    EXPECT_FALSE(ButtonAt(kVideoCoins).interactable);
    EXPECT_TRUE(Active("TimeUp/Panel/VideoReward/Graphic/InactivePart"));
    // A little under an hour is left to 00:00 UTC. Counting to local midnight from 01:00 would
    // read 22:59 instead.
    EXPECT_EQ(Text("TimeUp/Panel/VideoReward/Graphic/InactivePart/VideoTimeText").substr(0, 5), "00:59");
    Seconds(1.3f);
    EXPECT_EQ(Text(kBalance), "10") << "counted up when the coins landed";
    EXPECT_FALSE(StateManager::I().IsShieldOn());
    EXPECT_EQ(Top(), "TimeUp") << "video coins do not continue the level";

    scene->Wall().Set(kNoon + 11 * kHour + 30 * 60 * 1000);  // 23:30 UTC: still the same UTC day
    Frames(2);
    EXPECT_FALSE(ButtonAt(kVideoCoins).interactable);
    scene->Wall().Set(kNoon + 12 * kHour + 30 * 1000);  // 00:00:30 UTC
    Frames(2);
    // The key is removed rather than set to 0, and a missing count shows on the badge as the full
    // ten.
    EXPECT_FALSE(store.HasKey("VideoCoinCount")) << "a new day deletes the count";
    EXPECT_EQ(Text("TimeUp/Panel/VideoReward/Badge/VideoCoinCount"), "10");
    EXPECT_TRUE(Active("TimeUp/Panel/VideoReward/Badge"));
    Seconds(1.2f);  // the next video loads
    // The badge comes back with the new day, but the button also needs a loaded video, since the
    // last one was used up.
    EXPECT_TRUE(ButtonAt(kVideoCoins).interactable);
}

TEST_F(StateTimeUpTest, AVideoThatFailsToShowRaisesTheModalAlertAndGrantsNothing) {
    Build({{"level", 3}, {"diamond", 0}});
    Play(3);
    Video(true);
    RunClockOut();
    ASSERT_TRUE(Popup().TwoOptions());
    // Unlike a video closed early, one that cannot be shown at all raises an alert.
    network->ForceNextOutcome(HouseVideoNetwork::Outcome::ShowFailed);
    Tap(kVideoContinue);
    Frames(2);
    ASSERT_TRUE(Active("NativeAlert"));
    EXPECT_EQ(Text("NativeAlert/Panel/Message"), "There is no rewarded video available at this moment.");
    EXPECT_EQ(scene->Time().timeScale(), 1.0f) << "the game resumed";
    EXPECT_EQ(GameData::GetInt("ContinueCount"), 0);
    EXPECT_FALSE(store.HasKey("dailyFree"));
    // Modal: the pop-up's buttons under it take no touch while it shows.
    Seconds(2.5f);
    // The decline's own two-second hold is over by now, so only the alert above it can be what
    // stops this tap.
    Tap(kDecline);
    Seconds(0.5f);
    EXPECT_EQ(Top(), "TimeUp");
    EXPECT_EQ(Popup().SadStarparent->sizeDelta.y, 0.0f);
    // The alert goes away within the tap, with no closing animation to wait for.
    Tap("NativeAlert/Panel/ButtonOk");
    EXPECT_FALSE(Active("NativeAlert"));
    EXPECT_EQ(Top(), "TimeUp") << "the continue is still on offer";
}

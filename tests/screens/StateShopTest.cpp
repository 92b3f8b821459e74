// The coin shop on the whole play scene: the six-hourly gift, the video coins and the coin
// flight that brings them in.
#include "screens/PlaySceneFixture.h"

#include "presentation/CoinFlight.h"
#include "presentation/GPoolManager.h"
#include "profile/TimeFromEventHelper.h"
#include "screens/StateHome.h"
#include "screens/StateShop.h"

using namespace pl;
using namespace pl::test;

namespace {

class StateShopTest : public PlaySceneFixture {
protected:
    // The wait covers the opening animation. A failed ASSERT_EQ leaves only this helper, and the
    // calling test carries on.
    void OpenShop() {
        StateManager::I().LoadPopup("Shop");
        Seconds(0.6f);
        ASSERT_EQ(Top(), "Shop");
    }
    // Counts the coins currently taken from the pool that belongs to the flying coin. If that pool
    // does not exist, the count is 0.
    int FlyingCoins() {
        const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(&CoinFlight::FlyingCoin(*scene));
        return pool ? int(pool->SpawnedCount()) : 0;
    }
    static constexpr const char* kFree = "Shop/Panel/PackFree/ButtonFree";
    static constexpr const char* kFreeCaption = "Shop/Panel/PackFree/ButtonFree/Graphic/FreeCoinTimeText";
    static constexpr const char* kVideo = "Shop/Panel/PackVideo/ButtonVideo";
};

}  // namespace

TEST_F(StateShopTest, TheFreeGiftComesEverySixHoursWithItsFlight) {
    Build({{"diamond", 5}});
    OpenShop();
    EXPECT_EQ(Text(kFreeCaption), "GET");
    ASSERT_TRUE(ButtonAt(kFree).interactable);
    audio.ClearPlayed();
    Tap(kFree);
    // Read right after the tap, so the six-hour limits below are measured from the press.
    const int64_t takenAt = scene->Wall().NowUtcMs();
    EXPECT_EQ(GameData::GetGem(), 15) << "credited at the press";
    EXPECT_TRUE(StateManager::I().IsShieldOn());
    EXPECT_EQ(Text("Shop/Panel/Balance/CoinValue"), "5") << "the label waits for the coins";
    Seconds(0.3f);
    EXPECT_EQ(FlyingCoins(), 10) << "ten coins in the air";
    EXPECT_FALSE(WasPlayed("Coin Fountain"));
    Seconds(0.65f);
    EXPECT_TRUE(WasPlayed("Coin Fountain"));
    // About 0.95 s after the press the label is still on its way from 5 to 15, so only a range can
    // be checked.
    const int counting = std::stoi(Text("Shop/Panel/Balance/CoinValue"));
    EXPECT_GE(counting, 5);
    EXPECT_LT(counting, 15);
    Seconds(0.4f);
    EXPECT_EQ(Text("Shop/Panel/Balance/CoinValue"), "15");
    EXPECT_EQ(FlyingCoins(), 0) << "every coin landed and went back to the pool";
    EXPECT_FALSE(StateManager::I().IsShieldOn());

    EXPECT_FALSE(ButtonAt(kFree).interactable);
    // Seconds have passed since the press, so a little under six hours is left; the seconds field
    // is cut off because it depends on the frames run.
    EXPECT_EQ(Text(kFreeCaption).substr(0, 5), "05:59");
    Tap(kFree);
    EXPECT_EQ(GameData::GetGem(), 15) << "a greyed gift gives nothing";
    // This leaves exactly one minute, and the two frames that follow take it just below, so the
    // hour and minute fields both read 00.
    scene->Wall().Set(takenAt + 6 * kHour - 60 * 1000);
    Frames(2);
    EXPECT_FALSE(ButtonAt(kFree).interactable) << "5 h 59 min: not yet";
    EXPECT_EQ(Text(kFreeCaption).substr(0, 6), "00:00:");
    scene->Wall().Set(takenAt + 6 * kHour);
    Frames(2);
    EXPECT_TRUE(ButtonAt(kFree).interactable);
    EXPECT_EQ(Text(kFreeCaption), "GET");
}

TEST_F(StateShopTest, VideoCoinsAreTenADayAndOnlyForAWatchedVideo) {
    Build({{"diamond", 0}, {"VideoCoinCount", 9}});
    scene->Wall().Set(kNoon);
    // Stamps the nine videos as watched today. The clock has to be set first, or the count could
    // belong to another day and be dropped.
    TimeFromEventHelper::OnEventExecute("VideoCoin");
    Video(true);
    OpenShop();
    // The badge shows what is left of the day's ten: 10 - 9 = 1.
    EXPECT_EQ(Text("Shop/Panel/PackVideo/Badge/VideoCoinCount"), "1");
    network->ForceNextOutcome(HouseVideoNetwork::Outcome::ClosedEarly);
    Tap(kVideo);
    Frames(3);
    EXPECT_EQ(GameData::GetGem(), 0) << "closed early: nothing";
    EXPECT_EQ(GameData::GetInt("VideoCoinCount"), 9);

    // Gives the next video time to load; the button stays dead without one.
    Seconds(1.2f);
    ASSERT_TRUE(ButtonAt(kVideo).interactable);
    network->ForceNextOutcome(HouseVideoNetwork::Outcome::Rewarded);
    Tap(kVideo);
    Frames(3);
    EXPECT_EQ(GameData::GetGem(), 10);
    EXPECT_EQ(GameData::GetInt("VideoCoinCount"), 10);
    Seconds(1.5f);
    EXPECT_FALSE(Active("Shop/Panel/PackVideo/Badge"));
    EXPECT_FALSE(ButtonAt(kVideo).interactable) << "the tenth is the last today, video or not";
    EXPECT_TRUE(Active("Shop/Panel/PackVideo/ButtonVideo/Graphic/VideoTimeText"));
    // From noon to midnight UTC is twelve hours, less the seconds already run.
    EXPECT_EQ(Text("Shop/Panel/PackVideo/ButtonVideo/Graphic/VideoTimeText").substr(0, 5), "11:59");

    scene->Wall().Set(kNoon + 12 * kHour);
    Frames(2);
    EXPECT_EQ(Text("Shop/Panel/PackVideo/Badge/VideoCoinCount"), "10");
    EXPECT_TRUE(ButtonAt(kVideo).interactable);
}

TEST_F(StateShopTest, ClosingTheShopRefreshesHomesCounter) {
    Build({{"diamond", 0}});
    OpenShop();
    Tap(kFree);
    // The flight has to end first: the shield is up while coins fly and would swallow the tap on
    // the close button.
    Seconds(1.5f);
    Tap("Shop/Panel/ButtonClose");
    Seconds(0.6f);
    EXPECT_EQ(StateManager::I().StateHome->CoinQuanlity->text, "10");
}

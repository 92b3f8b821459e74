/*
 * Checks the rating service and its pop-up: the store link, the stored "rate" flag and the rule
 * for when the offer is due. The service is called through static functions, and results are read
 * back from the profile, the recorded links and the level controller. Only the pop-up test builds
 * the screens with Start; the others need just the fixture's scene.
 */
#include "services/RatingCotroller.h"

#include "platform/WallClock.h"
#include "profile/GameData.h"
#include "profile/TimeFromEventHelper.h"
#include "home/ScreenFixture.h"

using namespace pl;
using namespace pl::test;

namespace {

class RatingCotrollerTest : public ScreenFixture {
protected:
    // A failed ASSERT leaves only this helper: the clock keeps its old time and the test goes on,
    // marked as failed.
    void SetNow(const char* iso) {
        int64_t ms = 0;
        ASSERT_TRUE(WallClock::ParseIso8601(iso, ms)) << iso;
        scene->Wall().Set(ms);
    }
    // Hides the fixture's preference store of the same name, which must then be written
    // ScreenFixture::store.
    const std::string store = "https://play.google.com/store/apps/details?id=com.pebbleloft.game";
};

}  // namespace

TEST_F(RatingCotrollerTest, RateTwiceOpensTheStoreTwiceAndRemembersOnce) {
    EXPECT_FALSE(RatingCotroller::isRated());
    RatingCotroller::Rate();
    EXPECT_TRUE(RatingCotroller::isRated());
    RatingCotroller::Rate();
    EXPECT_TRUE(RatingCotroller::isRated());
    EXPECT_EQ(GameData::GetInt("rate"), 1);
    EXPECT_EQ(links.Opened(), (std::vector<std::string>{store, store}));
}

TEST_F(RatingCotrollerTest, StoreHostAndPackageAreSettings) {
    AppEnvironmentDef def;
    def.storeHost = "store.example.org";
    def.packageId = "org.example.loft";
    AppEnvironment::I().Configure(def);
    RatingCotroller::RedirectRate();
    EXPECT_EQ(links.Opened(), std::vector<std::string>{"https://store.example.org/store/apps/details?id=org.example.loft"});
}

TEST_F(RatingCotrollerTest, WithoutAnOpenerRatingIsStillRemembered) {
    scene.reset();
    // Same profile store, but no urls entry, so there is nothing to open a link with.
    scene = std::make_unique<Scene>(SceneDef{.log = &log, .store = ScreenFixture::store.get()});
    RatingCotroller::Rate();
    EXPECT_TRUE(RatingCotroller::isRated());
    EXPECT_TRUE(capture.Contains("no link handler"));
}

TEST_F(RatingCotrollerTest, OfferIsDueForLevelOneOrTheSecondClear) {
    struct Case {
        int levelJustWon, clearCount;
        bool due;
    };
    // {1, 5} is due through the level alone and {4, 2} through the count alone; {4, 3} shows that
    // a third clear no longer qualifies.
    const Case cases[] = {{1, 1, true}, {1, 5, true}, {4, 2, true}, {0, 1, false}, {4, 1, false}, {4, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelJustWon << " " << c.clearCount);
        EXPECT_EQ(RatingCotroller::IsRatingOfferDue(c.levelJustWon, c.clearCount), c.due);
    }
}

TEST_F(RatingCotrollerTest, OfferReturnsOnTheNextUniversalDayAndNeverAfterRating) {
    SetNow("2026-03-10T23:50:00Z");
    ASSERT_TRUE(RatingCotroller::IsRatingOfferDue(1, 1));
    RatingCotroller::OnRatingOffered();
    EXPECT_FALSE(RatingCotroller::IsRatingOfferDue(1, 1));
    SetNow("2026-03-10T23:59:00Z");
    EXPECT_FALSE(RatingCotroller::IsRatingOfferDue(4, 2));
    // Eleven minutes after the offer, but past midnight UTC, so it is due again.
    SetNow("2026-03-11T00:01:00Z");
    EXPECT_TRUE(RatingCotroller::IsRatingOfferDue(4, 2));
    // Hours alone do not bring it back: 23 h later on the same day.
    RatingCotroller::OnRatingOffered();
    SetNow("2026-03-11T23:59:59Z");
    EXPECT_FALSE(RatingCotroller::IsRatingOfferDue(1, 1));
    SetNow("2026-03-12T00:00:00Z");
    EXPECT_TRUE(RatingCotroller::IsRatingOfferDue(1, 1));
    // The date alone would allow the offer here; the flag overrides it.
    GameData::SetFlag("rate", true);
    EXPECT_FALSE(RatingCotroller::IsRatingOfferDue(1, 1));
}

TEST_F(RatingCotrollerTest, RatingPopupRateAndCloseBothGoOnToTheLevel) {
    Start();
    Open("Rating");
    Click(ButtonAt("Rating/ButtonRate"));
    EXPECT_EQ(links.Opened(), std::vector<std::string>{store});
    EXPECT_TRUE(RatingCotroller::isRated());
    EXPECT_TRUE(LevelStarted()) << "the level comes next";
    scene->AdvanceSeconds(0.5f);
    // Cleared so that the second half can detect a new start.
    Level().SetIsStarted(false);
    EXPECT_TRUE(Manager().ShowingPopups().empty());

    Open("Rating");
    PressBack();
    EXPECT_TRUE(PopupOpen("Rating"));
    Click(ButtonAt("Rating/ButtonClose"));
    EXPECT_TRUE(LevelStarted());
    // Still the one link from the first half: closing opens none.
    EXPECT_EQ(links.Opened().size(), 1u);
}

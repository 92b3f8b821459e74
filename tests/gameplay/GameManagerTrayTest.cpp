/*
 * Follows objects from the tap into the tray and on to a merge, a loss, a win or the way back to
 * the ball. A tap changes the tray list at once, but its consequences run on timers: the merge,
 * the loss and the win come about 0.2 s later, the match effects at about 0.4 s. Tests therefore
 * look just before and just after these moments, often waiting first so that earlier timers have
 * run out. The tray has seven slots, and those promised to Hint picks count as taken. Tests that
 * need another level build a second fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/ObjectHolder.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"
#include "services/RemoteConfigMgr.h"

using namespace pl;
using namespace pl::test;

namespace {

// Level 4: 24 kinds on the ball, three of each; Hint is available from this level on.
class TrayTest : public ::testing::Test {
protected:
    // The level is started and settled before each test, and the recorded calls are then emptied,
    // so that counts begin at zero.
    TrayTest() {
        f.StartLevel(4);
        f.Calls().calls.clear();
    }
    // Seconds of real time since `mark`, rounded to frames.
    void Wait(float seconds) { f.Seconds(seconds); }

    LevelFixture f;
};

}  // namespace

TEST_F(TrayTest, TheTraySortsByKindAndEachObjectRestsAboveItsSlot) {
    // Picked as 5, 2, 9, 2, the objects stand as 2, 2, 5, 9: the second 2 goes in beside the first
    // and moves 5 and 9 one slot on. The pair count stays at 24 x 2 = 48 because it covers all
    // level objects, in the tray or not.
    f.AddToTray({5, 2, 9, 2});
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{2, 2, 5, 9}));
    EXPECT_EQ(f.gm->DragableObjects().size(), 72u) << "tray objects are still level objects";
    EXPECT_EQ(f.gm->PairCount(), 48);
    Wait(0.35f);
    for (size_t i = 0; i < f.gm->HoldObjects().size(); ++i) {
        DragableObject& obj = *f.gm->HoldObjects()[i];
        const Vec3 rest = f.holders[i]->transform().Position() + Vec3{0, 0.5f, -0.1f};
        EXPECT_NEAR(glm::length(obj.transform().Position() - rest), 0, 1e-3f) << "slot " << i;
        EXPECT_EQ(obj.transform().Parent(), nullptr) << "the tray does not turn with the ball";
        // As a trigger the object no longer pushes others away, and it can move but not turn. The
        // way back to the ball has to undo both settings.
        EXPECT_TRUE(obj.GetMeshCollider()->IsTrigger());
        EXPECT_EQ(obj.Rig()->Constraints(), BodyConstraints::FreezeRotation);
        EXPECT_NEAR(obj.transform().LocalScale().x, obj.originScale.x * 0.7f, 1e-4f);
    }
    EXPECT_TRUE(f.hintButton->interactable);
    EXPECT_FALSE(f.gm->IsOutOfBox());
}

TEST_F(TrayTest, AnObjectAlreadyInTheTrayIsNotAddedTwice) {
    f.AddToTray({3});
    DragableObject& held = *f.gm->HoldObjects()[0];
    // The second argument marks a Hint pick; it is false for a tap.
    f.gm->AddObjectToHolder(held, false, true);
    EXPECT_EQ(f.gm->HoldObjects().size(), 1u);
}

TEST_F(TrayTest, SevenKindsWithoutATripleLoseTheLevelAFifthOfASecondAfterTheSeventh) {
    f.store.SetString("gameData", "{\"remainTime\":100}");
    f.combo->IncreaseCombo();
    f.AddToTray({0, 1, 2, 3, 4, 5});
    // Lets the timers of the first six run out, so the loss below comes from the seventh alone.
    Wait(0.5f);
    f.AddToTray({6});
    // 0.15 s and then 0.25 s in total lie on either side of the 0.2 s delay.
    Wait(0.15f);
    EXPECT_FALSE(f.gm->IsOutOfBox());
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 0);
    Wait(0.1f);
    EXPECT_TRUE(f.gm->IsOutOfBox());
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 1);
    EXPECT_FALSE(f.Calls().timeUp) << "the pop-up is told the tray ended the level";
    EXPECT_FALSE(GameData::HasSaveGame());
    // Sampled at the loss and compared a second later, when a combo bar still running would have
    // changed.
    const float fill = f.comboFill->fillAmount;
    Wait(1);
    EXPECT_EQ(f.SoundCount("ClockEnd"), 1);
    EXPECT_EQ(f.comboFill->fillAmount, fill) << "the combo bar is paused";
    EXPECT_TRUE(f.gm->CheckFull());

    DragableObject& eighth = *f.OnBall(7).front();
    f.gm->AddObjectToHolder(eighth, false, true);
    EXPECT_EQ(f.gm->HoldObjects().size(), 7u) << "a full tray takes nothing more";
}

// The sixth object's check falls at 0.2 s and the seventh's at 0.25 s. The tray holds seven at
// both moments, so unless the first loss blocks the second, the pop-up and the sound would come
// twice.
TEST_F(TrayTest, TwoQuickAddsThatFillTheTrayLoseTheLevelOnce) {
    f.AddToTray({0, 1, 2, 3, 4});
    Wait(0.5f);
    f.AddToTray({5});
    Wait(0.05f);
    f.AddToTray({6});  // both pending checks find the tray full
    Wait(0.5f);
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 1);
    EXPECT_EQ(f.SoundCount("ClockEnd"), 1);
}

// Six are held, two of them kind 0, so the third 0 takes the last slot. The triple leaves the list
// before the delayed check counts the tray, which then finds four of seven and lets play go on.
TEST_F(TrayTest, ATripleArrivingAsTheSeventhMergesInsteadOfLosing) {
    f.AddToTray({0, 0, 1, 2, 3, 4});
    Wait(0.5f);
    // Kept as plain pointers because the lists drop the objects at once. They can still be read
    // after the merge, since pooled objects are switched off and not destroyed.
    std::vector<DragableObject*> zeros;
    for (const Ref<DragableObject>& r : f.gm->HoldObjects()) {
        if (r->Index() == 0) zeros.push_back(r.Get());
    }
    DragableObject* third = f.OnBall(0).front();
    f.gm->AddObjectToHolder(*third, false, true);
    // The three leave both lists at once and are still in the tray picture.
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{1, 2, 3, 4}));
    // 72 - 3 = 69 objects are left, which is 23 whole kinds, so the pair count below is 23 x 2 =
    // 46.
    EXPECT_EQ(f.gm->DragableObjects().size(), 69u);
    EXPECT_TRUE(f.gm->IsPauseDisabled()) << "pause waits for the merge";
    EXPECT_TRUE(third->gameObject().ActiveSelf());

    Wait(0.25f);
    EXPECT_FALSE(f.gm->IsPauseDisabled());
    EXPECT_EQ(f.gm->PairCount(), 46);
    EXPECT_TRUE(third->isPrepareToDespawn);
    EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 0);
    EXPECT_FALSE(f.gm->IsOutOfBox());

    Wait(0.25f);
    for (DragableObject* z : zeros) EXPECT_FALSE(z->gameObject().ActiveSelf()) << "back in the pool";
    EXPECT_FALSE(third->gameObject().ActiveSelf());
    EXPECT_EQ(f.Calls().Count("OnMatch"), 1);
    EXPECT_EQ(f.SoundCount("Appear_01"), 1);
    EXPECT_EQ(f.haptics.Pulses(), (std::vector<HapticType>{HapticType::MediumImpact}));
    EXPECT_TRUE(f.burst->IsPlaying());
    Wait(0.5f);
    EXPECT_FALSE(f.gm->IsOutOfBox());
    // The zeros held the first three slots, so all four that remain have to move down. The
    // position in HoldObjects is also the slot number.
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 rest = f.holders[i]->transform().Position() + Vec3{0, 0.5f, -0.1f};
        EXPECT_NEAR(glm::length(f.gm->HoldObjects()[i]->transform().Position() - rest), 0, 1e-3f) << "closed up, slot " << i;
    }
}

TEST_F(TrayTest, AMatchPlaysItsEffectsAtTheMiddleObjectAFifthOfASecondAfterTheMerge) {
    f.AddToTray({8, 8});
    Wait(0.5f);
    // Taken from the unscaled clock so that it can be compared with the real time stored with the
    // call.
    const double tap = f.scene->Time().UnscaledTimeExact();
    f.AddToTray({8});
    Wait(0.35f);
    EXPECT_EQ(f.Calls().Count("OnMatch"), 0);
    Wait(0.1f);
    const ScreenCall* match = f.Calls().Last("OnMatch");
    ASSERT_NE(match, nullptr);
    // 0.2 s to the merge plus 0.2 s to the effects; the tolerance is a little under two frames at
    // 60 per second.
    EXPECT_NEAR(match->realTime - tap, 0.4, 0.03);
    EXPECT_NEAR(glm::length(f.burst->transform().Position() - match->position), 0, 1e-4f);
    // Only the three 8s are in the tray, in slots 0 to 2, so the middle one rested over holder 1.
    const Vec3 restOfSecond = f.holders[1]->transform().Position() + Vec3{0, 0.5f, -0.1f};
    EXPECT_NEAR(glm::length(match->position - restOfSecond), 0, 1e-3f) << "where the middle one rested";
    Wait(0.1f);
    ASSERT_FALSE(f.audio.Played().empty());
    // Without this flag the volume check would pass when the sound was not played at all.
    bool found = false;
    for (const PlayedSound& p : f.audio.Played()) {
        if (p.name == "Appear_01") {
            EXPECT_FLOAT_EQ(p.volume, 0.45f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(TrayTest, ButterflyMatchesReleaseTheFlightNamedByTheTemplatesDigit) {
    struct Case {
        int startIndex;
        int flight;  // kind 0's template is "<flight + 1>_wing..."
    };
    // The start index moves the template that becomes kind 0: start 2 picks the one whose name
    // begins with 3, and its flight is number 2 counting from zero.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        LevelFixture g;
        g.store.SetInt("startIndex", c.startIndex);
        g.StartLevel(5);
        ASSERT_TRUE(g.OnBall(0).front()->IsButterfly());
        g.AddToTray({0, 0, 0});
        g.Seconds(0.5f);
        for (int i = 0; i < 3; ++i) {
            // A flight that was not released may have no pool yet, which counts as none spawned.
            const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(g.flights[size_t(i)]);
            EXPECT_EQ(pool ? pool->SpawnedCount() : 0u, i == c.flight ? 1u : 0u) << "start " << c.startIndex << " flight " << i;
        }
    }
}

TEST_F(TrayTest, TheLastTripleStartsTheWinAFifthOfASecondAfterTheTap) {
    LevelFixture g;
    g.StartLevel(2);
    // MatchAllBut clears the level down to the given number of kinds and returns the kinds left.
    const int last = g.MatchAllBut(1).at(0);
    g.Seconds(0.2f);
    // The lock has to be off beforehand, or finding it on after the win would prove nothing.
    ASSERT_FALSE(g.gm->IsTouchDisabled());
    g.AddToTray({last, last});
    g.Seconds(0.5f);
    g.AddToTray({last});
    g.Seconds(0.15f);
    EXPECT_FALSE(g.gm->IsComplete());
    g.Seconds(0.1f);
    EXPECT_TRUE(g.gm->IsComplete());
    EXPECT_EQ(g.gm->PairCount(), 0);
    EXPECT_TRUE(g.gm->IsTouchDisabled());
    EXPECT_EQ(g.Calls().Count("EnableShield"), 1);
    EXPECT_EQ(g.Events().Count(AnalyticsEventLog::kApp, "Clear"), 1);
    // The win begins while the last merge is still running. Its objects have left the level's
    // lists, so only the pools can tell that they are still out.
    size_t merging = 0;
    for (const auto& pool : GPoolManager::I().Pools()) merging += pool->SpawnedCount();
    EXPECT_EQ(merging, 3u) << "the three are still flying together";
    g.Seconds(0.3f);
    for (const auto& pool : GPoolManager::I().Pools()) EXPECT_EQ(pool->SpawnedCount(), 0u);
}

TEST_F(TrayTest, TheLevelIsCompletedOnceWhenTwoRemovalsBothFindNothingLeft) {
    LevelFixture g;
    g.StartLevel(3);
    const std::vector<int> last = g.MatchAllBut(2);
    // The last two triples back to back: both leave the ball at once, so the removal after
    // each merge finds nothing left.
    g.AddToTray({last[0], last[0], last[0], last[1], last[1], last[1]});
    EXPECT_TRUE(g.gm->DragableObjects().empty());
    // Long enough for both removals and the win that follows. A second completion would show in
    // each of the four counts below, and in the stored level as a number past 4.
    g.Seconds(3);
    EXPECT_EQ(g.Calls().Count("EnableShield"), 1);
    EXPECT_EQ(g.Events().Count(AnalyticsEventLog::kApp, "Clear"), 1);
    EXPECT_EQ(g.store.GetInt("level", 0), 4) << "advanced once (from 3)";
    EXPECT_EQ(g.Calls().Count("LoadPopup:StarMultiple"), 1);
}

TEST_F(TrayTest, EveryMatchThatLeavesObjectsRaisesTheCombo) {
    f.AddToTray({0, 0, 0});
    f.Seconds(0.3f);
    // The index starts at 1, so the first match makes it 2 and the next one 3. The wait of 0.3 s
    // takes in the merge at 0.2 s.
    EXPECT_EQ(f.combo->ComboIndex(), 2);
    f.AddToTray({1, 1, 1});
    f.Seconds(0.3f);
    EXPECT_EQ(f.combo->ComboIndex(), 3);

    // Switched off in the middle of a level, and the very next match already leaves the index
    // alone, so the setting is not fixed at the level's start.
    RemoteConfigMgr::I().EnableCombo = false;
    f.AddToTray({2, 2, 2});
    f.Seconds(0.3f);
    EXPECT_EQ(f.combo->ComboIndex(), 3) << "switched off remotely";
}

TEST_F(TrayTest, TheFirstLevelsHaveNoCombo) {
    LevelFixture g;
    g.StartLevel(1);
    g.AddToTray({0, 0, 0});
    g.Seconds(0.3f);
    // The same match on level 4 gives 2; here the index keeps its starting value.
    EXPECT_EQ(g.combo->ComboIndex(), 1);
}

// One object of kind 0 is held, so the Hint sends two more: 5 held and 2 promised make 7.
// HoldObjects stays at five until they land, so a test of its size alone would let the tap in and
// the tray would reach eight.
TEST_F(TrayTest, AHintPickIsPromisedItsSlotSoTheTrayNeverOverfills) {
    f.AddToTray({0, 1, 2, 3, 4});
    f.Seconds(0.5f);
    // A Hint for kind 0 sends its two missing objects; they land 0.3 s later.
    std::vector<DragableObject*> picks = f.OnBall(0);
    ASSERT_EQ(picks.size(), 2u);
    for (DragableObject* p : picks) f.gm->AddObjectToHolder(*p, true, true);
    for (DragableObject* p : picks) {
        EXPECT_TRUE(p->Outline()->outlineEnabled);
        EXPECT_EQ(p->Outline()->outlineWidth, DragableObject::OUTLINE_WIDTH) << "full outline at once";
    }
    EXPECT_EQ(f.gm->HoldObjects().size(), 5u);

    // A tap in that window (the release handler ignores the touch lock).
    DragableObject& tapped = *f.OnBall(6).front();
    f.gm->AddObjectToHolder(tapped, false, true);
    EXPECT_FALSE(f.gm->InTray(tapped)) << "both free slots are promised";

    // 40 frames are about 0.67 s, past the landing at 0.3 s and the merge after it. The size is
    // checked in each frame because the merge would shrink an overfull tray again before the end.
    for (int i = 0; i < 40; ++i) {
        f.Frames(1);
        ASSERT_LE(f.gm->HoldObjects().size(), 7u) << "frame " << i;
    }
    EXPECT_EQ(f.gm->DragableObjects().size(), 69u) << "the hint's triple merged";
    EXPECT_EQ(f.TrayKinds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(f.gm->IsOutOfBox());

    f.gm->AddObjectToHolder(tapped, false, true);
    EXPECT_TRUE(f.gm->InTray(tapped)) << "once the picks are in, taps are taken again";
}

// In {1, 2, 1, 3, 2, 1} the first three entries find their kind again further on and the last
// three do not, which gives 3. The result equals objects minus distinct kinds, so {5, 5, 5, 6, 6,
// 6} gives 6 - 2 = 4. Zero means that no kind is there twice, as with {7, 8, 9}, and not that the
// level is empty.
TEST(GameManagerPairs, CountObjectsThatHaveALaterObjectOfTheirKind) {
    struct Case {
        std::vector<int> kinds;
        int pairs;
    };
    const Case cases[] = {{{}, 0},           {{1}, 0},          {{1, 1}, 1},
                          {{1, 1, 1}, 2},    {{1, 2, 1, 3, 2, 1}, 3}, {{5, 5, 5, 6, 6, 6}, 4},
                          {{7, 8, 9}, 0}};
    for (const Case& c : cases) {
        LevelFixture f(LevelFixtureDef{.gravity = false});
        for (size_t i = 0; i < c.kinds.size(); ++i) f.Place(c.kinds[i], Vec3{float(i) * 0.5f - 1, 0, 0});
        f.gm->UpdatePairCount();
        EXPECT_EQ(f.gm->PairCount(), c.pairs);
    }
}

// A Hint fits when some kind needs no more objects than there are free slots. Five singles leave
// two slots, just what a held single needs. Six singles leave one slot, which is too few, but with
// a pair of 1s among the six, one is enough. Seven held leave no slot, even with three pairs
// waiting.
TEST(GameManagerHint, IsOfferedOnlyWhenItCanCompleteATripleInTheSlotsLeft) {
    struct Case {
        int level;
        std::vector<int> picks;  // kinds tapped into the tray, in this order
        bool can;
    };
    const Case cases[] = {
        {3, {}, false},
        {4, {}, true},
        {4, {1, 2, 3, 4, 5}, true},
        {4, {1, 2, 3, 4, 5, 6}, false},
        {4, {1, 1, 3, 4, 5, 6}, true},
        {4, {1, 2, 3, 4, 5, 6, 7}, false},
        {4, {1, 1, 3, 3, 5, 5, 7}, false},
        {4, {3, 4, 5, 6, 1, 1, 1}, true},  // the third 1 merges the triple away: four are left
        {30, {1, 2}, true},
    };
    for (const Case& c : cases) {
        LevelFixture f;
        f.StartLevel(c.level);
        // The picks follow one another without a wait, so CanHint is asked before the delayed loss
        // check can run. The refusals with seven held therefore come from the lack of slots, not
        // from a lost level.
        for (int kind : c.picks) f.gm->AddObjectToHolder(*f.OnBall(kind).at(0), false, true);
        EXPECT_EQ(f.gm->CanHint(), c.can) << "level " << c.level << ", " << f.gm->HoldObjects().size() << " in the tray";
    }
}

TEST(GameManagerBoosters, AreUsableOnlyOnASettledBallWithPairsAndTouch) {
    enum class Level { Settled, Spawning, NoneStarted, Paused };
    struct Case {
        Level level;
        bool usable;
    };
    for (const Case c : {Case{Level::Settled, true}, Case{Level::Spawning, false}, Case{Level::NoneStarted, false},
                         Case{Level::Paused, false}}) {
        LevelFixture f;
        switch (c.level) {
            case Level::Settled: f.StartLevel(4); break;
            case Level::Spawning:
                // Started again: the new spawn runs while the last level's pairs are still counted.
                f.StartLevel(4);
                f.gm->StartNewLevel();
                f.Frames(1);
                break;
            case Level::NoneStarted:
                // Nothing on the ball, so no pairs; touch let go by a resume.
                f.gm->OnResume();
                f.Seconds(0.35f);
                break;
            case Level::Paused:
                f.StartLevel(4);
                f.gm->OnPause();
                break;
        }
        // Each case differs from the usable one in one condition only.
        ASSERT_EQ(f.gm->IsSpawning(), c.level == Level::Spawning);
        ASSERT_EQ(f.gm->PairCount() != 0, c.level != Level::NoneStarted);
        ASSERT_EQ(f.gm->IsTouchDisabled(), c.level == Level::Paused);
        // Emptied so that the line looked for below comes from this CanUseBooster call. It is
        // logged for a refusal as well.
        f.capture.Clear();
        EXPECT_EQ(f.gm->CanUseBooster(), c.usable);
        EXPECT_TRUE(f.capture.Contains(c.level == Level::Paused ? "disableTouch: True" : "disableTouch: False"));
    }
}

TEST_F(TrayTest, ContinuingAfterAFullTraySendsTheTrayBackIntoTheBall) {
    f.AddToTray({0, 1, 2, 3, 4, 5, 6});
    f.Seconds(0.5f);
    ASSERT_TRUE(f.gm->IsOutOfBox());
    std::vector<DragableObject*> held;
    // Copied now because the tray list is empty by the time the objects are checked.
    for (const Ref<DragableObject>& r : f.gm->HoldObjects()) held.push_back(r.Get());
    f.Calls().timeUp = false;
    f.Calls().ClosePopups();
    f.gm->OnContinue();
    // 0.25 s and then 0.35 s in total lie on either side of the 0.3 s delay.
    f.Seconds(0.25f);
    EXPECT_EQ(f.gm->HoldObjects().size(), 7u) << "0.3 s after the continue";
    f.Seconds(0.1f);
    EXPECT_TRUE(f.gm->HoldObjects().empty());
    EXPECT_FALSE(f.gm->IsOutOfBox());
    EXPECT_FALSE(f.gm->IsTouchDisabled());
    // The seven were level objects all along, so the total stays at 24 x 3 = 72.
    EXPECT_EQ(f.gm->DragableObjects().size(), 72u);
    f.Seconds(0.2f);
    for (DragableObject* d : held) {
        EXPECT_EQ(d->transform().Parent(), &f.ball->transform());
        EXPECT_FALSE(d->GetMeshCollider()->IsTrigger());
        EXPECT_EQ(d->Rig()->Constraints(), BodyConstraints::None);
        // The bound is loose because the objects are free bodies again and may already have moved
        // from the spawn point.
        EXPECT_LT(glm::length(d->transform().Position() - f.spawn->transform().Position()), 1.5f);
    }
    EXPECT_TRUE(f.hintButton->interactable);
}

TEST_F(TrayTest, TheStartOfAMergeReleasesTheTouchLockUnlessAPopupIsOpen) {
    for (const bool popup : {false, true}) {
        f.Calls().ClosePopups();
        if (popup) f.screens->LoadPopup("Pause");
        // Both passes share one fixture, and the first uses up all three objects of kind 10, so
        // the second needs another kind.
        const int kind = popup ? 11 : 10;
        f.AddToTray({kind, kind});
        f.gm->OnPause();  // touch locked, as a Hint leaves it
        // The third pick comes after the lock is set, so the release seen at 0.25 s belongs to the
        // merge that this pick starts.
        f.AddToTray({kind});
        f.Seconds(0.25f);
        EXPECT_EQ(f.gm->IsTouchDisabled(), popup) << (popup ? "with" : "without") << " a pop-up";
        // Lets this merge finish, effects included, before the next pass begins.
        f.Seconds(0.3f);
    }
}

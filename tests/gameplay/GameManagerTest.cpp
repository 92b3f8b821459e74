/*
 * Plays whole levels through GameManager inside a LevelFixture, which supplies the scene, camera,
 * clock and save store and records screen calls and analytics events. StartLevel returns once the
 * spawn is over; tests that look at the spawn itself use SetLevel and StartNewLevel instead. Time
 * is then stepped with Frames or Seconds, because some results arrive through delayed callbacks.
 * Leaks are looked for in the pools, since an object can be out of its pool without being in any
 * list of the level.
 */
#include "gameplay/GameManager.h"

#include <gtest/gtest.h>

#include "gameplay/ClockController.h"
#include "gameplay/ComboBar.h"
#include "gameplay/DragableObject.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/LevelRules.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SphereContainer.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "presentation/GPoolManager.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"
#include "services/SettableNetworkReachability.h"

using namespace pl;
using namespace pl::test;

namespace {

// Adds up the spawned objects over every pool, whether or not a list of the level still holds
// them. An object in the middle of a merge has left both lists but is still counted here.
size_t HandedOut() {
    size_t n = 0;
    for (const auto& pool : GPoolManager::I().Pools()) n += pool->SpawnedCount();
    return n;
}

}  // namespace

// In portrait the half-width is 10 x 0.57735 x 0.5625 = 3.2476, and 2.08 x 0.5 makes that a radius
// of about 3.378. The wide screen would give about 24.02, so there the cap applies; MAX_RADIUS is
// a diameter, hence the half.
TEST(GameManagerSetup, TheBallSpansTheScreenWidthUpToItsLargestSize) {
    struct Case {
        Vec2 screen;
        float radius;
    };
    // At 10 units from a 60-degree camera the visible half-width is 10 tan 30 x aspect.
    const float portrait = 10 * std::tan(glm::radians(30.0f)) * (1080.0f / 1920.0f) * 2.08f * 0.5f;
    for (const Case c : {Case{{1080, 1920}, portrait}, Case{{4000, 1000}, LevelRules::MAX_RADIUS * 0.5f}}) {
        LevelFixture f(LevelFixtureDef{.screenSize = c.screen});
        EXPECT_NEAR(f.gm->Radius(), c.radius, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(f.sphere->transform().LocalScale().x, 2 * c.radius, 1e-3f);
        EXPECT_NEAR(f.ball->GetComponent<SphereContainer>()->Radius(), c.radius, 1e-3f) << "the wall matches the glass";
        // The bounds hold the bare half-width, uncapped and without the 1.04 factor of the radius:
        // 5.7735 x 4 = 23.094 on the wide screen.
        EXPECT_NEAR(f.gm->ScreenBounds().x, c.screen.x > 2000 ? 23.094f : 3.2476f, 1e-3f);
    }
}

TEST(GameManagerSetup, TheBoosterButtonsAndComboBarTakeTheHeightOfTheirMarkers) {
    LevelFixture f;
    const Vec2 origin = f.gm->WorldToCanvasPosition(*f.gm->StateGameRectTransform, *f.camera, Vec3{0, 0, 0});
    EXPECT_NEAR(origin.x, 0, 1e-3f);
    EXPECT_NEAR(origin.y, 0, 1e-3f) << "the screen's middle is the canvas's pivot";
    // A quarter of the canvas right of the middle and a quarter below it: (0.75 - 0.5) x 1080 =
    // 270 and (0.25 - 0.5) x 1920 = -480, so canvas y grows upwards.
    const Vec3 world = f.camera->ViewportToWorldPoint(Vec3{0.75f, 0.25f, 10});
    const Vec2 p = f.gm->WorldToCanvasPosition(*f.gm->StateGameRectTransform, *f.camera, world);
    EXPECT_NEAR(p.x, 270, 1e-2f);
    EXPECT_NEAR(p.y, -480, 1e-2f);

    // The expected heights come from the conversion checked above, so this part tests that setup
    // applied it to the markers.
    const Vec2 hint = f.gm->WorldToCanvasPosition(*f.gm->StateGameRectTransform, *f.camera,
                                                  f.gm->HintWorld->transform().Position());
    EXPECT_NEAR(f.gm->Hint->anchoredPosition.y, hint.y, 1e-3f);
    EXPECT_EQ(f.gm->Hint->anchoredPosition.x, 0) << "x is kept";
    const Vec2 combo = f.gm->WorldToCanvasPosition(*f.gm->StateGameRectTransform, *f.camera,
                                                   f.gm->ComboWorld->transform().Position());
    EXPECT_NEAR(f.gm->Combo->anchoredPosition.y, combo.y, 1e-3f);
    EXPECT_GT(combo.y, 0) << "above the middle";
}

TEST(GameManagerSetup, TemplateListsComeFromTheFoldersAndTheUnlockedPacks) {
    LevelFixture f(LevelFixtureDef{.packs = {{"Pack01", 8}, {"Pack02", 8}, {"Pack03", 8}}});
    EXPECT_EQ(f.gm->Prefabs().size(), 12u);
    EXPECT_EQ(f.gm->PrefabsText().size(), 4u);
    EXPECT_EQ(f.gm->ButterflyPrefabs().size(), 3u);
    EXPECT_EQ(f.gm->EggPrefabs().size(), 4u);
    EXPECT_TRUE(f.gm->TempPrefabs().empty()) << "no pack unlocked yet";
    EXPECT_EQ(f.gm->Prefabs()[0]->Name(), "toy0") << "in the folder's order";

    f.store.SetInt("totalPack", 3);
    // The stored pack count takes effect when the scene is set up again. With three packs, Prefabs
    // holds 12 + 8 + 8 = 28 templates, Pack01 from index 12 and Pack02 from index 20, while the
    // newest pack stays apart in TempPrefabs.
    f.gm->SetupScene();
    ASSERT_EQ(f.gm->Prefabs().size(), 28u) << "Pack00, then the packs before the newest";
    EXPECT_EQ(f.gm->Prefabs()[12]->Folder(), "Pack01");
    EXPECT_EQ(f.gm->Prefabs()[27]->Folder(), "Pack02");
    ASSERT_EQ(f.gm->TempPrefabs().size(), 8u);
    EXPECT_EQ(f.gm->TempPrefabs()[0]->Folder(), "Pack03");

    // A pack unlocked by the pack pop-up pushes the previous newest into the rotation.
    f.gm->UpDateTempPrefabs("Pack01");
    // 28 + 8 = 36: Pack03 is appended, and the eight Pack01 templates already in the rotation are
    // not taken out.
    EXPECT_EQ(f.gm->Prefabs().size(), 36u);
    EXPECT_EQ(f.gm->Prefabs()[28]->Folder(), "Pack03");
    EXPECT_EQ(f.gm->TempPrefabs()[0]->Folder(), "Pack01");
}

// With the unlock recorded at level 1, levels 2 to 4 keep the pack's eight templates apart. Level
// 5 is past 1 + 3, so they move over and Prefabs grows to 12 + 8 = 20.
TEST(GameManagerSetup, ANewPackIsShownInTheThreeLevelsAfterItsUnlockThenJoinsTheRotation) {
    struct Case {
        int level;
        bool stillNew;
    };
    for (const Case c : {Case{2, true}, Case{4, true}, Case{5, false}}) {
        LevelFixture f(LevelFixtureDef{.packs = {{"Pack01", 8}}});
        f.store.SetInt("NearestLevelUnlockPack", 1);  // unlocked by the win of level 1
        f.gm->UpDateTempPrefabs("Pack01");
        f.StartLevel(c.level);
        EXPECT_EQ(f.gm->TempPrefabs().size(), c.stillNew ? 8u : 0u) << "level " << c.level;
        EXPECT_EQ(f.gm->Prefabs().size(), c.stillNew ? 12u : 20u) << "level " << c.level;
    }
}

TEST(GameManagerLevel, StartingALevelResetsThePlayAndStartsItsClockAndSpawn) {
    LevelFixture f;
    // Half way through the first level's lesson: its first triple made.
    f.StartLevel(0);
    // The hand starts a second after the objects are placed; 1.05 s gets just past that, so the
    // triple counts as the tutorial's first.
    f.Seconds(1.05f);
    f.AddToTray({0, 0, 0});
    ASSERT_EQ(f.gm->TutorialIndex(), TutorialStep::SwipeToTurn);
    // Emptied so that the exact list of calls and the event count below cover only the restart.
    f.Calls().calls.clear();
    f.Events().Clear();
    ASSERT_TRUE(f.gm->IsPauseDisabled()) << "the triple is still merging";
    f.store.SetString("gameData", "{\"remainTime\":3}");
    f.SetLevel(9);
    f.gm->StartNewLevel();
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_FALSE(f.gm->IsOutOfBox());
    EXPECT_FALSE(f.gm->IsComplete());
    EXPECT_FALSE(f.gm->IsPauseDisabled());
    EXPECT_FALSE(f.gm->IsTouchDisabled());
    EXPECT_EQ(f.gm->TutorialIndex(), TutorialStep::NotStarted);
    EXPECT_TRUE(f.gm->IsStarted());
    EXPECT_TRUE(f.gm->IsSpawning());
    EXPECT_EQ(f.gm->CurrentLevel(), 9);
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 1800);
    EXPECT_FLOAT_EQ(f.clock->MAXTime(), 1800);
    EXPECT_EQ(f.clockLabel->text, "30:00");
    EXPECT_EQ(f.Calls().Names(), (std::vector<std::string>{"OnStartNewLevel", "CheckAndShowBoosterTut", "UpdateBoosterUI"}));
    EXPECT_TRUE(f.hintButton->interactable) << "level 9 may hint";
    f.Frames(2);
    EXPECT_EQ(f.SoundCount("Magic Swish"), 1);
    EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "PlayWithInternet"), 1);

    // Reachability is read at each level start, so the same fixture reports the other event once
    // the network is gone.
    f.reachability->Set(Reachability::NotReachable);
    f.StartLevel(3);
    EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "PlayWithoutInternet"), 1);
    EXPECT_FALSE(f.hintButton->interactable) << "level 3 may not";
}

// Each end state is first reached by play and asserted, since a flag that was never set would pass
// the checks after the restart anyway.
TEST(GameManagerLevel, StartingALevelForgetsTheLossOrTheWinBeforeIt) {
    struct Case {
        const char* what;
        int level;
        // Plain function pointers are enough because the lambdas capture nothing.
        bool (*end)(LevelFixture&);
        bool (GameManager::*ended)() const;
    };
    const Case cases[] = {
        {"lost to a full tray", 2, [](LevelFixture& f) { return f.LoseToAFullTray(); }, &GameManager::IsOutOfBox},
        {"won", 2, [](LevelFixture& f) { return f.WinLevel(); }, &GameManager::IsComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        f.StartLevel(c.level);
        ASSERT_TRUE(c.end(f));
        // The operator ->* binds more loosely than a call, so the outer parentheses are needed.
        ASSERT_TRUE((f.gm->*c.ended)());
        f.gm->StartNewLevel();
        EXPECT_FALSE(f.gm->IsOutOfBox());
        EXPECT_FALSE(f.gm->IsComplete());
        EXPECT_FALSE(f.gm->IsTouchDisabled());
    }
}

TEST(GameManagerLevel, TheClockTicksOnlyWhilePlayIsOn) {
    LevelFixture f;
    f.StartLevel(1);
    const float start = f.clock->RemainTime();
    f.Seconds(1);
    // The tolerance is a little more than one frame at 60 per second, about 0.0167 s.
    EXPECT_NEAR(f.clock->RemainTime(), start - 1, 0.02f);
    // Paused: held, and running again once the resume has let go of the touch lock.
    f.gm->OnPause();
    float held = f.clock->RemainTime();
    f.Seconds(1);
    EXPECT_EQ(f.clock->RemainTime(), held);
    f.gm->OnResume();
    // 0.35 s outlasts the resume's delay. The start value is read afresh afterwards, so the length
    // of that delay does not enter the comparison.
    f.Seconds(0.35f);
    ASSERT_FALSE(f.gm->IsTouchDisabled());
    held = f.clock->RemainTime();
    f.Seconds(1);
    EXPECT_NEAR(f.clock->RemainTime(), held - 1, 0.02f);
    // A booster's tutorial holds the clock until the booster is used.
    f.gm->OnTutorialBooster();
    held = f.clock->RemainTime();
    f.Seconds(1);
    EXPECT_EQ(f.clock->RemainTime(), held);
    f.gm->EndTutorialBoosterHint();
    f.Seconds(1);
    EXPECT_NEAR(f.clock->RemainTime(), held - 1, 0.02f);
}

TEST(GameManagerLevel, TheClockIsHeldWhileTheLevelSpawnsAndOnceItIsLostOrWon) {
    {
        SCOPED_TRACE("spawning");
        LevelFixture f;
        f.SetLevel(2);
        f.gm->StartNewLevel();
        const float held = f.clock->RemainTime();
        int frames = 0;
        // The cap of 3000 frames ends the loop even if the spawn does not. The lower bound below
        // shows that the clock was held over a real stretch of time and not just for a frame or
        // two.
        while (f.gm->IsSpawning() && frames < 3000) {
            f.Frames(1);
            ++frames;
        }
        EXPECT_GT(frames, 30);
        EXPECT_EQ(f.clock->RemainTime(), held);
    }
    {
        SCOPED_TRACE("lost to a full tray");
        LevelFixture f;
        f.StartLevel(2);
        ASSERT_TRUE(f.LoseToAFullTray());
        // A touch lock stops the clock too, so it has to be off for this case to test the loss.
        ASSERT_FALSE(f.gm->IsTouchDisabled()) << "the loss alone holds the clock";
        const float held = f.clock->RemainTime();
        f.Seconds(1);
        EXPECT_EQ(f.clock->RemainTime(), held);
    }
    {
        // A won level drains the clock into stars; a tick at zero would end it as a time-up.
        SCOPED_TRACE("won");
        LevelFixture f;
        f.StartLevel(2);
        ASSERT_TRUE(f.WinLevel());
        f.Seconds(4);
        EXPECT_EQ(f.clock->RemainTime(), 0);
        EXPECT_FALSE(f.clock->IsTimeUp());
        EXPECT_EQ(f.Calls().Count("LoadPopup:TimeUp"), 0);
    }
}

TEST(GameManagerLevel, TheTutorialLevelPlacesItsObjectsAndStartsTheHandAfterASecond) {
    LevelFixture f;
    // Put in first so that a level start that set the clock would show as a change from 42.
    f.clock->Init(42, 42);
    f.StartLevel(0);
    EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "StartTutorial"), 1);
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 42) << "the tutorial has no clock";
    ASSERT_EQ(f.gm->DragableObjects().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        // Integer division groups the nine by threes: 0 to 2 are kind 0, 3 to 5 kind 1 and 6 to 8
        // kind 2.
        EXPECT_EQ(f.gm->DragableObjects()[i]->Index(), int(i / 3));
        EXPECT_NEAR(glm::length(f.gm->DragableObjects()[i]->transform().Position() - f.gm->definedPos[i]), 0, 1e-4f);
    }
    EXPECT_TRUE(f.gm->IsStartTutorial());
    EXPECT_FALSE(f.gm->IsSpawning());
    f.Seconds(0.35f);
    EXPECT_EQ(f.Calls().Count("PlayTutorialState1"), 1);
    EXPECT_EQ(f.gm->TutorialIndex(), TutorialStep::NotStarted);
    f.Seconds(0.7f);
    EXPECT_EQ(f.gm->TutorialIndex(), TutorialStep::FirstTriple);
    EXPECT_TRUE(f.capture.Contains("Play Anim Hand - Flag True"));
}

TEST(GameManagerLevel, ContinuingAfterTimeUpGivesAFreshMinuteWhateverTheLevel) {
    LevelFixture f;
    f.StartLevel(9);  // 1800 s
    f.combo->IncreaseCombo();
    // One tick longer than the 1800 s left ends the time at once, without stepping through half an
    // hour.
    f.clock->_Update(5000);
    ASSERT_TRUE(f.clock->IsTimeUp());
    ASSERT_TRUE(f.gm->IsTouchDisabled());
    f.Calls().ClosePopups();
    f.gm->OnContinue();
    EXPECT_FALSE(f.gm->IsTouchDisabled());
    EXPECT_FALSE(f.clock->IsTimeUp());
    EXPECT_FLOAT_EQ(f.clock->RemainTime(), 60);
    // The maximum comes down with the remaining time, so the clock is full again at 60 of 60.
    EXPECT_FLOAT_EQ(f.clock->MAXTime(), 60);
    EXPECT_TRUE(f.scene->Tweens().IsTweening(ComboBar::ComboBarDelayTweenID)) << "the combo resumes later";
    f.Seconds(1);
    EXPECT_NEAR(f.clock->RemainTime(), 59, 0.02f);
}

TEST(GameManagerLevel, PlayTurnsTheCameraAndStartsTheLevel) {
    LevelFixture f;
    // Switched on by hand so that the check after Play can tell that Play hid it.
    f.gm->Magnet->SetActive(true);
    f.SetLevel(2);
    f.gm->OnPlayClicked();
    EXPECT_FALSE(f.gm->Magnet->ActiveSelf());
    EXPECT_EQ(f.Calls().Count("BackgroundOnPlay"), 1);
    EXPECT_TRUE(f.gm->IsStarted());
    f.Seconds(0.35f);
    const Vec3 e = f.camera->transform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 55, 1e-2f);
}

TEST(GameManagerLevel, ASavedLevelThatCannotBeRestoredStartsAfresh) {
    // The first text is valid JSON but lists no objects to put back; the second does not parse.
    // Both have to end in a fresh level with the save removed.
    for (const char* saved : {"{\"remainTime\":12,\"maxTime\":60,\"starCount\":2}", "not json"}) {
        LevelFixture f;
        f.store.SetString("gameData", saved);
        f.SetLevel(2);
        f.gm->OnPlayClicked();
        EXPECT_TRUE(f.gm->IsStarted());
        EXPECT_FALSE(GameData::HasSaveGame());
        f.FramesUntil([&] { return !f.gm->IsSpawning(); }, 600);
        EXPECT_EQ(f.gm->DragableObjects().size(), 48u);
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "PlayWithInternet"), 1) << "reported once";
    }
}

TEST(GameManagerLevel, GoingHomeReturnsEveryObjectOfTheLevel) {
    LevelFixture f;
    f.StartLevel(2);
    f.AddToTray({0, 1});
    // Tray objects count as handed out too: 46 on the ball and two held.
    EXPECT_EQ(HandedOut(), 48u);
    f.gm->OnGameToHome();
    EXPECT_EQ(HandedOut(), 0u);
    EXPECT_TRUE(f.gm->DragableObjects().empty());
    EXPECT_TRUE(f.gm->HoldObjects().empty());
    f.Seconds(1);
    EXPECT_EQ(HandedOut(), 0u) << "nothing pending brought one back";
}

TEST(GameManagerLevel, ALevelChangeDuringAMergeStillReturnsTheMergingObjects) {
    LevelFixture f;
    f.StartLevel(1);
    f.AddToTray({0, 0, 0});  // pending merge
    f.AddToTray({1});
    // The merge is due 0.2 s after the third pick, so at 0.1 s its three objects are in neither
    // list and not yet in the pool. Returning only what the lists hold would leave them behind.
    f.Seconds(0.1f);
    f.StartLevel(1);
    f.Seconds(1);
    EXPECT_EQ(HandedOut(), 36u) << "exactly the new level's objects";
    EXPECT_TRUE(f.gm->HoldObjects().empty());
    EXPECT_EQ(f.Calls().Count("OnMatch"), 0) << "the old level's merge does not play in the new one";
    // 36 objects make 12 triples, and two of each three have a later object of their kind: 12 x 2
    // = 24.
    EXPECT_EQ(f.gm->PairCount(), 24);
}

TEST(GameManagerLevel, ALevelStartedDuringASpawnReplacesIt) {
    LevelFixture f;
    f.SetLevel(4);
    f.gm->StartNewLevel();
    f.Frames(10);  // in the middle of the release
    f.StartLevel(1);
    // Level 4 would place 72 objects. If its release went on beside the new level, these frames
    // give it a second to show up in the list or the pools.
    f.Frames(60);
    EXPECT_EQ(f.gm->DragableObjects().size(), 36u);
    EXPECT_EQ(HandedOut(), 36u);
    for (const Ref<DragableObject>& r : f.gm->DragableObjects()) EXPECT_TRUE(r->gameObject().ActiveSelf());
}

/*
 * Checks the screen shown during a level: booster buttons, pause, flying stars, the clock's entry
 * and the tutorials. A test sets the stored level and stocks, calls a method or clicks a button,
 * lets simulated time pass, then reads the widgets, the store, the open pop-ups and the recorded
 * link calls. Order matters: the store is written before the screen is refreshed or entered, and
 * linkCalls is cleared before the action being checked. Levels are stored from 0, so level 4 reads
 * LEVEL 5. Many checks sit just before and just after the moment something is due.
 */
#include "screens/StateGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "gameplay/DragableObject.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/RectTransform.h"
#include "platform/TweenService.h"
#include "platform/UiSystem.h"
#include "platform/UiText.h"
#include "presentation/GPoolManager.h"
#include "presentation/LightEffectNoLoop.h"
#include "profile/GameData.h"
#include "screens/PlaySceneFixture.h"
#include "screens/ScreensFixture.h"
#include "services/RemoteConfigMgr.h"

using namespace pl;
using namespace pl::test;

namespace {

// The game screen current, as after the home play button, with the level's parts wired to
// recorders.
class StateGameTest : public ScreensFixture {
protected:
    StateGameTest() {
        SwitchTo("Game");
        Game().level.onHint = [this] { linkCalls.push_back("onHint"); };
        Game().level.onFreeze = [this] { linkCalls.push_back("onFreeze"); };
        Game().level.checkAndSaveGame = [this] { linkCalls.push_back("checkAndSaveGame"); };
        Game().level.pauseCombo = [this] { linkCalls.push_back("pauseCombo"); };
        Game().level.resumeCombo = [this] { linkCalls.push_back("resumeCombo"); };
        Game().level.resetCombo = [this] { linkCalls.push_back("resetCombo"); };
        // Reads the fixture's field at the time of the call, so a test can change comboIndex after
        // construction and the next match sees it.
        Game().level.comboIndex = [this] { return comboIndex; };
    }

    // The profile's level, which the game screen's locks and captions read.
    void SetLevel(int level) { store.SetInt("level", level); }

    // Stars in flight: handed out by the pool and not yet back.
    size_t StarsFlying() {
        const GPoolManager::ObjectPool* pool = GPoolManager::I().FindPool(Game().Star);
        // There may be no pool for the star yet, which counts as none in flight.
        return pool ? pool->SpawnedCount() : 0;
    }

    // Compared as a whole vector, so the order of the calls is checked as well as which ones were
    // made.
    std::vector<std::string> linkCalls;
    int comboIndex = 1;
};

// Treats an unset reference as inactive, so a missing part fails an expectation instead of being
// dereferenced.
bool ActiveSelf(const Ref<GameObject>& o) {
    return o && o->ActiveSelf();
}

// The game screen over a level in play on the whole play scene, for what depends on the
// level's own state (spawning, a merge pending, pairs left, touch). The level's parts the
// booster and pause buttons call are swapped for recorders once the scene is built.
class StateGameInPlayTest : public PlaySceneFixture {
protected:
    void BuildAndPlay(int level, std::map<std::string, int> profile = {}) {
        // The booster tutorials are done, so no level here is held by one.
        profile.emplace("usedHint", 1);
        profile.emplace("usedFreeze", 1);
        // Assigned, not emplaced: the level argument wins over a level in the profile, while the
        // two tutorial keys above give way to a value the caller passed.
        profile["level"] = level;
        Build(profile);
        StateGame& game = Game();
        game.level.onHint = [this] { linkCalls.push_back("onHint"); };
        game.level.onFreeze = [this] { linkCalls.push_back("onFreeze"); };
        game.level.checkAndSaveGame = [this] { linkCalls.push_back("checkAndSaveGame"); };
        game.level.pauseCombo = [this] { linkCalls.push_back("pauseCombo"); };
        game.level.resumeCombo = [this] { linkCalls.push_back("resumeCombo"); };
        game.level.resetCombo = [this] { linkCalls.push_back("resetCombo"); };
        // Starting the level comes last, so link calls made by the start are recorded too. Tests
        // that check linkCalls therefore clear it before their own action.
        Play(level);
    }
    StateGame& Game() { return *StateManager::I().StateGame; }
    GameManager& Level() { return GameManager::I(); }

    // The kinds on the ball, each once.
    std::vector<int> KindsOnBall() {
        // Built in the order of the controller's list, skipping dead references and objects
        // already in the tray. Because each kind appears once, picking one object of several
        // entries cannot complete a triple.
        std::vector<int> kinds;
        for (const Ref<DragableObject>& r : Level().DragableObjects()) {
            if (r && !Level().InTray(*r) && std::find(kinds.begin(), kinds.end(), r->Index()) == kinds.end()) {
                kinds.push_back(r->Index());
            }
        }
        return kinds;
    }
    // One object of that kind from the ball into the tray, as a tap puts it there.
    void Pick(int kind) {
        for (const Ref<DragableObject>& r : Level().DragableObjects()) {
            if (r && r->Index() == kind && !Level().InTray(*r)) {
                // Returns straight after the move, so the loop does not go on over a list that the
                // move may have changed.
                Level().AddObjectToHolder(*r, false, true);
                return;
            }
        }
        // Marks the test failed but does not stop it.
        ADD_FAILURE() << "no object of kind " << kind << " on the ball";
    }

    enum class LevelState { Settled, Spawning, Merging, HintFlying };
    // Puts the settled level into `state`: started again (its spawn runs), a triple just
    // tapped in (pause is barred until it has merged, 0.2 s), or a Hint just used (touch
    // is locked until its triple merges).
    void Reach(LevelState state) {
        // A failed ASSERT leaves Reach but not the test that called it, so the caller's later
        // checks still run and may fail as well.
        switch (state) {
            case LevelState::Settled: break;
            case LevelState::Spawning:
                Level().StartNewLevel();
                // Two frames are enough for the spawn to be under way and too few for it to
                // finish.
                Frames(2);
                ASSERT_TRUE(Level().IsSpawning());
                break;
            case LevelState::Merging: {
                // The same kind is picked three times, so the ball must hold at least three of it;
                // at() throws if the ball is empty.
                const int kind = KindsOnBall().at(0);
                for (int i = 0; i < 3; ++i) Pick(kind);
                ASSERT_TRUE(Level().IsPauseDisabled());
                break;
            }
            case LevelState::HintFlying:
                // Calls the level directly instead of clicking the button, so neither the stock
                // nor linkCalls changes while the state is set up.
                Level().OnHint();
                ASSERT_TRUE(Level().IsTouchDisabled());
                break;
        }
        // Confirms that the level is in the wanted state and not also in another one, so a refused
        // tap can be put down to that state. Pairs must remain as well, since a level without any
        // would be a different case.
        ASSERT_EQ(Level().IsSpawning(), state == LevelState::Spawning);
        ASSERT_EQ(Level().IsPauseDisabled(), state == LevelState::Merging);
        ASSERT_NE(Level().PairCount(), 0);
    }

    LogCapture capture{log};
    std::vector<std::string> linkCalls;
};

}  // namespace

TEST_F(StateGameInPlayTest, BoosterButtonsFollowTheLockTable) {
    struct Case {
        int level;
        bool sixKindsInTray;  // then no Hint can complete a triple in the one slot left
        bool hintUnlocked, hintInteractable;
        bool freezeUnlocked, freezeInteractable;
    };
    const Case cases[] = {
        {0, false, false, false, false, false}, {3, false, false, false, false, false},
        {4, false, true, true, false, false},   {4, true, true, false, false, false},
        {8, false, true, true, false, false},   {9, false, true, true, true, true},
        {9, true, true, false, true, true},     {25, false, true, true, true, true},
    };
    BuildAndPlay(4);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.sixKindsInTray ? ", six kinds in the tray" : ""));
        // Starting the level again each round empties the tray that an earlier row filled.
        Play(c.level);
        if (c.sixKindsInTray) {
            // The kinds are listed before the first pick. Six different kinds cannot merge, so
            // they stay and leave one slot, while a Hint on a kind in the tray would need two
            // more. The Hint button is then unlocked but not interactable; Freeze does not depend
            // on the tray.
            const std::vector<int> kinds = KindsOnBall();
            for (size_t i = 0; i < 6; ++i) Pick(kinds.at(i));
        }
        Game().UpdateBoosterUI();
        StateGame& g = Game();
        // Index 1 holds the unlocked look and index 0 the locked one. Hint unlocks at stored level
        // 4 and Freeze at 9, and exactly one look is active at a time.
        EXPECT_EQ(ActiveSelf(g.Hints[1]), c.hintUnlocked);
        EXPECT_EQ(ActiveSelf(g.Hints[0]), !c.hintUnlocked);
        EXPECT_EQ(g.ButtonHint->interactable, c.hintInteractable);
        EXPECT_EQ(ActiveSelf(g.Freeze[1]), c.freezeUnlocked);
        EXPECT_EQ(ActiveSelf(g.Freeze[0]), !c.freezeUnlocked);
        EXPECT_EQ(g.ButtonFreeze->interactable, c.freezeInteractable);
    }
}

TEST_F(StateGameTest, StocksShowOnTheButtonsWithAnOutOfStockMarkAtZero) {
    // Level 10 is past both unlock levels, so both buttons show their stock.
    SetLevel(10);
    store.SetInt("hint", 2);
    store.SetInt("freeze", 0);
    Game().UpdateBoosterUI();
    EXPECT_EQ(Game().HintQuanlity->text, "2");
    EXPECT_FALSE(Game().HintOutOfStock->ActiveSelf());
    EXPECT_EQ(Game().FreezeQuanlity->text, "0");
    EXPECT_TRUE(Game().FreezeOutOfStock->ActiveSelf());
    // The first unlocked look marks each booster's unlock animation as done.
    EXPECT_EQ(store.GetInt("HintBoosterAnim", 0), 1);
    EXPECT_EQ(store.GetInt("FreezeBoosterAnim", 0), 1);
}

TEST_F(StateGameTest, ARunningFreezeLeavesTheFreezeButtonAsItWas) {
    SetLevel(9);
    ClockController& clock = AddClock();
    // At level 9 a refresh would normally enable this button. Switching it off by hand makes it
    // visible that a refresh during the freeze leaves it alone, and that the one after EndFreeze
    // enables it.
    Game().ButtonFreeze->interactable = false;
    clock.StartFreeze();
    Game().UpdateBoosterUI();
    EXPECT_FALSE(Game().ButtonFreeze->interactable);
    clock.EndFreeze();
    Game().UpdateBoosterUI();
    EXPECT_TRUE(Game().ButtonFreeze->interactable);
}

TEST_F(StateGameInPlayTest, BoosterTapsUseTheBoosterOrOpenItsShopOrDoNothing) {
    using S = LevelState;
    struct Case {
        const char* what;
        bool hint;  // else Freeze
        int stock;
        S state;
        bool frozen;
        int stockAfter;
        std::vector<std::string> linkCalls;
        std::vector<std::string> popups;
        bool paused;
    };
    // Opening a shop pauses the combo first and saves the game second; the recorded order must
    // match.
    const std::vector<std::string> shopCalls = {"pauseCombo", "checkAndSaveGame"};
    const Case cases[] = {
        {"hint used", true, 2, S::Settled, false, 1, {"onHint"}, {}, false},
        {"hint, touch locked by the last Hint", true, 2, S::HintFlying, false, 2, {}, {}, false},
        {"hint, none left: shop", true, 0, S::Settled, false, 0, shopCalls, {"StateShopHint"}, true},
        {"hint, none left while spawning", true, 0, S::Spawning, false, 0, {}, {}, false},
        {"hint, none left while pause is barred", true, 0, S::Merging, false, 0, {}, {}, false},
        {"freeze used", false, 3, S::Settled, false, 2, {"onFreeze"}, {}, false},
        {"freeze while frozen", false, 3, S::Settled, true, 3, {}, {}, false},
        {"freeze, none left: shop", false, 0, S::Settled, false, 0, shopCalls, {"StateShopFreeze"}, true},
        {"freeze, none left while spawning", false, 0, S::Spawning, false, 0, {}, {}, false},
    };
    BuildAndPlay(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No round closes the pop-ups it opened. The empty lists expected in later rows rely on
        // the level being started again to clear them.
        Play(12);
        store.SetInt(c.hint ? "hint" : "freeze", c.stock);
        if (c.frozen) Level().ClockController->StartFreeze();
        // The buttons as the game screen shows them for that level and stock.
        Game().UpdateBoosterUI();
        // Reached last, with the click right after it, because a state such as Merging lasts only
        // 0.2 s.
        Reach(c.state);
        linkCalls.clear();

        if (c.hint) {
            Click(*Game().ButtonHint);
        } else {
            Click(*Game().ButtonFreeze);
        }
        // After a second the locks of a spawn, a merge or a flying Hint have ended, so touch still
        // disabled below can only mean the level is paused.
        Seconds(1.0f);
        EXPECT_EQ(store.GetInt(c.hint ? "hint" : "freeze", -1), c.stockAfter);
        EXPECT_EQ(linkCalls, c.linkCalls);
        EXPECT_EQ(OpenPopups(), c.popups);
        EXPECT_EQ(Level().IsTouchDisabled(), c.paused) << "the level is paused";
    }
}

TEST_F(StateGameInPlayTest, AHintWithNoLevelWiredKeepsTheStock) {
    BuildAndPlay(12, {{"hint", 2}});
    Game().level.onHint = nullptr;
    Game().UpdateBoosterUI();
    // Pairs are left, so the refusal comes from the missing link and not from there being nothing
    // to hint at.
    ASSERT_NE(Level().PairCount(), 0);
    // Drops what building and starting logged, so the warning found below belongs to this click.
    capture.Clear();
    Click(*Game().ButtonHint);
    EXPECT_EQ(store.GetInt("hint", -1), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no Hint wired"));
}

TEST_F(StateGameInPlayTest, PauseIsRefusedWhileSpawningOrBarred) {
    using S = LevelState;
    struct Case {
        S state;
        bool opens;
    };
    BuildAndPlay(5);
    for (const Case c : {Case{S::Settled, true}, Case{S::Spawning, false}, Case{S::Merging, false}}) {
        SCOPED_TRACE(c.state == S::Spawning ? "spawning" : c.state == S::Merging ? "barred by a merge" : "settled");
        Play(5);
        // Both refused states are brief, so the tap follows at once; by the time the results are
        // read half a second later they may be over.
        Reach(c.state);
        linkCalls.clear();
        Tap("Game/ButtonPause");
        Seconds(0.5f);
        EXPECT_EQ(OpenPopups(), (c.opens ? std::vector<std::string>{"Pause"} : std::vector<std::string>{}));
        EXPECT_EQ(Level().IsTouchDisabled(), c.opens) << "the level is paused";
        EXPECT_EQ(linkCalls,
                  c.opens ? (std::vector<std::string>{"pauseCombo", "checkAndSaveGame"}) : std::vector<std::string>{});
    }
}

TEST_F(StateGameTest, ThePauseButtonOnScreenOpensThePausePopupAndItsCloseResumesTheCombo) {
    // Lets the screen's entry animations end before a button is tapped by its place on screen.
    Seconds(1.0f);
    Tap("Game/ButtonPause");
    Seconds(0.5f);
    EXPECT_EQ(OpenPopups(), std::vector<std::string>{"Pause"});
    EXPECT_EQ(linkCalls, (std::vector<std::string>{"pauseCombo", "checkAndSaveGame"}));
    linkCalls.clear();
    Tap("Pause/ButtonClose");
    Seconds(0.5f);
    EXPECT_TRUE(OpenPopups().empty());
    // Closing resumes the combo and does not save again.
    EXPECT_EQ(linkCalls, std::vector<std::string>{"resumeCombo"});
}

TEST_F(StateGameTest, StarsOfAMatchGoByComboIndex) {
    struct Case {
        int combo, stars;
    };
    // Combos 1 and 2 both give one star; from 3 on it is one less than the combo, so 4 gives 3 and
    // 11 gives 10.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{6, 5}, Case{11, 10}}) {
        EXPECT_EQ(StateGame::StarsForCombo(c.combo), c.stars) << "combo " << c.combo;
    }
}

TEST_F(StateGameTest, AMatchAtComboFourSendsThreeStaggeredStarsThatLandInTheCounter) {
    // Starting from 5 shows that landed stars are added to the count: three of them make 8.
    Game().StarCount = 5;
    comboIndex = 4;
    Game().OnMatch(Vec3{0, 0, 0});
    // Starts at 0, 0.125 and 0.25 s: frames of 1/64 s.
    Frames(1);
    EXPECT_EQ(StarsFlying(), 1u);
    // 0.125 s is 8 frames and 0.25 s is 16. The checks fall on frames 7 and 8, then 15 and 16, so
    // a star that leaves one frame early or late is caught.
    Frames(6);
    EXPECT_EQ(StarsFlying(), 1u);
    Frames(1);
    EXPECT_EQ(StarsFlying(), 2u);
    Frames(7);
    EXPECT_EQ(StarsFlying(), 2u);
    Frames(1);
    EXPECT_EQ(StarsFlying(), 3u);
    // Launching does not count; a star is added when it lands.
    EXPECT_EQ(Game().StarCount, 5);
    // Each flies for 1 s.
    Seconds(1.3f);
    EXPECT_EQ(StarsFlying(), 0u);
    EXPECT_EQ(Game().StarCount, 8);
    EXPECT_EQ(Game().StarQuanlity->text, "8");
}

TEST_F(StateGameTest, AMatchStarStartsAtTheMatchOnScreenAndEndsOnTheCounter) {
    Camera& camera = scene->CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    Game().CameraMain = camera;
    // Combo 1 sends one star, so the search by name below has a single match.
    comboIndex = 1;
    const Vec3 match{1, 2, 0};
    Game().OnMatch(match);
    Frames(1);
    GameObject* star = nullptr;
    for (Transform* child : Game().transform().Children()) {
        if (child->gameObject().Name() == "Star") star = &child->gameObject();
    }
    ASSERT_NE(star, nullptr);
    const RectTransform* rect = star->GetComponent<RectTransform>();
    const Vec3 screen = camera.WorldToScreenPoint(match);
    // The expected start takes the match point from the world to the screen and from there to the
    // canvas, the space in which the star's position is given.
    const Vec2 start = Game().GetCanvas()->ScreenToCanvas({screen.x, screen.y});
    EXPECT_NEAR(rect->Position().x, start.x, 1.0f);
    EXPECT_NEAR(rect->Position().y, start.y, 1.0f);
    EXPECT_NEAR(star->transform().LocalScale().x, 2.0f, 0.05f);
    // Half way the star is on the curve bent toward the bend point (its flight began with the
    // frame after the one that launched it).
    Seconds(0.5f);
    const Vec2 p1 = Game().RectStart->Position() + Vec2{-400, -500};
    const Vec2 p2 = Game().RectTo->Position();
    // The middle of a quadratic curve: at t = 0.5 the weights (1-t)², 2t(1-t) and t² are 0.25, 0.5
    // and 0.25. The bend point p1 pulls the star off the straight line but is not itself on the
    // path.
    const Vec2 half = 0.25f * start + 0.5f * p1 + 0.25f * p2;
    EXPECT_NEAR(rect->Position().x, half.x, 2.0f);
    EXPECT_NEAR(rect->Position().y, half.y, 2.0f);
    // Brings the flight to 1.1 s, past its 1 s length, so the star has been put away and counted.
    Seconds(0.6f);
    EXPECT_FALSE(star->ActiveSelf());
    EXPECT_EQ(Game().StarCount, 1);
}

TEST_F(StateGameTest, AStarFromTheClockTicksAndFliesFromTheClockInHalfASecond) {
    Game().AddStarOnClear();
    // This star is out before any frame has run, while its tick sound is checked one frame later.
    EXPECT_EQ(StarsFlying(), 1u);
    Frames(1);
    EXPECT_TRUE(WasPlayed("Counter_one_shot"));
    // With the frame before it this is about 0.42 s, short of the 0.5 s flight; the next wait
    // takes it to about 0.57 s.
    Seconds(0.4f);
    EXPECT_EQ(Game().StarCount, 0);
    Seconds(0.15f);
    EXPECT_EQ(Game().StarCount, 1);
    EXPECT_EQ(StarsFlying(), 0u);
}

TEST_F(StateGameTest, StarsFlyBeneathTheClockAndTheCounterSoTheirDigitsStayReadable) {
    SetLevel(5);
    Game().ShowTimeProgress();
    // The clock has to finish sliding in, or its digits might not be among the visible elements.
    Seconds(1.1f);
    for (int i = 0; i < 3; ++i) Game().AddStarOnClear();
    comboIndex = 4;
    Game().OnMatch(Vec3{0, 0, 0});
    // After two frames just the first of the match's three stars has left, since the second waits
    // for frame 8. With the three from the clock that makes four.
    Frames(2);
    std::vector<UiSystem::VisibleElement> drawn;
    scene->Ui().CollectVisible(drawn);
    int firstDigits = -1, lastStar = -1, stars = 0;
    // Elements come in drawing order, later ones over earlier ones. Comparing the last star with
    // the first of the two digit texts covers both texts at once.
    for (int i = 0; i < int(drawn.size()); ++i) {
        const std::string& name = drawn[size_t(i)].object->Name();
        if (name == "Star") lastStar = i, ++stars;
        if ((name == "TimeText" || name == "StarQuanlity") && firstDigits < 0) firstDigits = i;
    }
    // Needed before the comparison: with no star found, lastStar would stay -1 and the check would
    // pass for nothing.
    ASSERT_GE(stars, 4) << "the clock's stars and the match's first are in flight";
    ASSERT_GE(firstDigits, 0);
    EXPECT_LT(lastStar, firstDigits) << "a star is drawn over the clock or the counter";
}

TEST_F(StateGameTest, EnteringWritesTheLevelAndSlidesTheClockInUnlessTheClockIsOff) {
    struct Case {
        int level;
        bool showTime;
        bool clockShown;
    };
    for (const Case c : {Case{4, true, true}, Case{4, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.showTime ? "" : ", clock off"));
        // Going home first makes every round a real entry into the game screen, which is when the
        // caption and the clock are set.
        SwitchTo("Home");
        SetLevel(c.level);
        RemoteConfigMgr::I().showTime = c.showTime;
        // LoadState is used without SwitchTo's wait, so the clock's place can be read before any
        // time passes.
        Manager().LoadState("Game");
        EXPECT_EQ(Game().TextLevel->text, "LEVEL " + std::to_string(c.level + 1));
        const RectTransform& clock = *Game().TransformTimeProgress;
        // From the first frame the clock is above the screen, where it stays when off.
        EXPECT_EQ(clock.anchorMin, (Game().TransformTimeProgressAnchorMin + Vec2{0, 1}));
        Seconds(1.1f);
        // The clock slides down by one whole anchor unit to its own place. At level 0 it stays out
        // even with showTime on; the level caption arrives in every case.
        EXPECT_EQ(clock.anchorMin, (Game().TransformTimeProgressAnchorMin + (c.clockShown ? Vec2{0, 0} : Vec2{0, 1})));
        EXPECT_EQ(Game().TransformTextLevel->anchorMin, Game().TransformTextLevelAnchorMin);
    }
}

TEST_F(StateGameTest, BoosterButtonsTakeTouchesOnlyOnceFadedIn) {
    SwitchTo("Home");
    Manager().LoadState("Game");
    Seconds(0.6f);
    // At 0.6 s the buttons are still fading in and must not catch a touch; by 0.9 s they are
    // opaque and do. Leaving the screen turns touches off again.
    EXPECT_FALSE(Game().BoosterCanvasGroup->blocksRaycasts);
    Seconds(0.3f);
    EXPECT_TRUE(Game().BoosterCanvasGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(Game().BoosterCanvasGroup->alpha, 1.0f);
    SwitchTo("Home");
    EXPECT_FALSE(Game().BoosterCanvasGroup->blocksRaycasts);
}

TEST_F(StateGameInPlayTest, ANewLevelResetsTheStarsAndShowsTheComboFromTheThirdLevel) {
    struct Case {
        int level;
        bool enableCombo;
        bool shown;
    };
    BuildAndPlay(1);
    for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.level);
        RemoteConfigMgr::I().EnableCombo = c.enableCombo;
        // A non-zero count makes the reset visible. The level start has to clear both the number
        // and its text.
        Game().StarCount = 7;
        linkCalls.clear();
        PlaySceneBuilder::StartLevel(*scene, c.level);
        EXPECT_EQ(Game().StarCount, 0);
        EXPECT_EQ(Game().StarQuanlity->text, "0");
        EXPECT_EQ(Game().ComboBar->ActiveSelf(), c.shown);
        // The combo is reset only when its bar is shown, so a level that is too early, or the
        // config switch being off, leaves it untouched.
        EXPECT_EQ(linkCalls, (c.shown ? std::vector<std::string>{"resetCombo"} : std::vector<std::string>{}));
    }
}

TEST_F(StateGameTest, ExtraTimeFliesIntoTheClockAndAddsAMinute) {
    // The clock must exist before the flight starts, since the landing adds time to it.
    ClockController& clock = AddClock();
    Game().OnUsePreboosterTime();
    RectTransform& image = *Game().PreboosterTimeImage;
    EXPECT_TRUE(image.gameObject().ActiveSelf());
    EXPECT_EQ(image.anchoredPosition, (Vec2{0, -714}));
    Seconds(0.3f);
    EXPECT_NEAR(image.transform().LocalScale().x, 5.0f, 0.1f);
    // Reaches 0.75 s, just before landing; the next tenth of a second covers the landing, which
    // hides the image and adds the time.
    Seconds(0.45f);
    EXPECT_EQ(clock.RemainTime(), 0) << "the minute is added once the flight lands";
    Seconds(0.1f);
    EXPECT_GT(clock.RemainTime(), 0);
    EXPECT_FALSE(image.gameObject().ActiveSelf());
    Frames(1);
    EXPECT_TRUE(WasPlayed("blaster"));
    for (const Ref<LightEffectNoLoop>& light : Game().LightEffectNoLoops) EXPECT_TRUE(light->gameObject().ActiveSelf());
}

TEST_F(StateGameTest, BoosterTutorialHighlightsTheNewBoosterUntilItIsUsed) {
    struct Case {
        int level;
        bool hint;
    };
    for (const Case c : {Case{4, true}, Case{9, false}}) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        Game().CheckAndShowBoosterTut();
        Button& button = *(c.hint ? Game().ButtonHint : Game().ButtonFreeze);
        RectTransform& hand = *(c.hint ? Game().TutHandHint : Game().TutHandFreeze);
        EXPECT_TRUE(Level().IsTutorialBooster());
        // The highlight moves the button to sibling index 2. Ending it must restore the old order,
        // 0 for Hint and 1 for Freeze.
        EXPECT_EQ(button.transform().SiblingIndex(), 2);
        EXPECT_TRUE(Game().BoosterTutCanvasgroup->gameObject().ActiveSelf());
        EXPECT_TRUE(hand.gameObject().ActiveSelf());
        const Vec2 target = button.gameObject().GetComponent<RectTransform>()->anchoredPosition;
        // The hand starts 60 units to the right of the Hint button or to the left of the Freeze
        // button, and swings toward it.
        EXPECT_EQ(hand.anchoredPosition, (target + Vec2{c.hint ? 60.0f : -60.0f, 0}));
        // The hand swings between its start and the button for as long as it shows: 0.4 s each
        // way (checked a frame before each turn).
        Frames(25);
        EXPECT_NEAR(hand.anchoredPosition.x, target.x, 0.5f);
        // One swing of 0.4 s is 25.6 frames. Frame 25 is thus just short of the button, and frame
        // 51 just short of the starting point, which is reached at 51.2 frames.
        Frames(26);
        EXPECT_NEAR(hand.anchoredPosition.x, target.x + (c.hint ? 60.0f : -60.0f), 2.0f);

        if (c.hint) {
            // Using the booster is played out as two calls, one to the screen and one to the
            // level, without a click.
            Game().LowLightHint();
            Level().EndTutorialBoosterHint();
        } else {
            Game().LowLightFreeze();
            Level().EndTutorialBoosterFreeze();
        }
        EXPECT_FALSE(Level().IsTutorialBooster()) << "the level lets go once the booster is used";
        EXPECT_EQ(button.transform().SiblingIndex(), c.hint ? 0 : 1);
        EXPECT_FALSE(Game().BoosterTutCanvasgroup->gameObject().ActiveSelf());
        EXPECT_FALSE(hand.gameObject().ActiveSelf());
        // The swing repeats for as long as it is left alone, so hiding the hand is not enough; its
        // tween has to be stopped too.
        EXPECT_FALSE(scene->Tweens().IsTweening(hand.gameObject().Id()));
    }
}

TEST_F(StateGameTest, BoosterTutorialIsSkippedOnceTheBoosterWasUsed) {
    // Each booster has its own key, so a tutorial is skipped by the use of its own booster.
    for (const auto& [level, key] : {std::pair{4, "usedHint"}, std::pair{9, "usedFreeze"}}) {
        SetLevel(level);
        store.SetInt(key, 1);
        Game().CheckAndShowBoosterTut();
        EXPECT_FALSE(Level().IsTutorialBooster()) << level;
        EXPECT_FALSE(Game().BoosterTutCanvasgroup->gameObject().ActiveSelf()) << level;
    }
}

TEST_F(StateGameTest, BoosterTutorialWaitsWhileItsBoosterCannotBeUsed) {
    // The tutorial holds the ball and the clock until the booster is used; a booster with no
    // operation behind it refuses every tap, so showing its tutorial would end the level.
    Game().level.onHint = nullptr;
    Game().level.onFreeze = nullptr;
    // These are the levels at which the tutorials are due and neither used key is set, so only the
    // missing links can hold them back.
    for (const int level : {4, 9}) {
        SetLevel(level);
        Game().CheckAndShowBoosterTut();
        EXPECT_FALSE(Level().IsTutorialBooster()) << level;
        EXPECT_FALSE(Game().BoosterTutCanvasgroup->gameObject().ActiveSelf()) << level;
        EXPECT_EQ(store.GetInt(level == 4 ? "usedHint" : "usedFreeze", 0), 0) << "still due once it can be used";
    }
}

TEST_F(StateGameTest, TutorialTextsAreTypedStepByStep) {
    StateGame& g = Game();
    g.PlayTutorialState1();
    EXPECT_TRUE(g.TutorialIntruction->gameObject().ActiveSelf());
    // The dialog opens from zero width and reaches its full size along with the text.
    EXPECT_FLOAT_EQ(g.TutorialDialogBg->sizeDelta.x, 0.0f);
    Seconds(0.75f);
    EXPECT_EQ(g.TutorialText->text, g.TutorialState1Content);
    EXPECT_EQ(g.TutorialDialogBg->sizeDelta, g.TutorialDialogState1Size);
    EXPECT_TRUE(WasPlayed("Correct"));

    g.PlayTutorialState2();
    // Step 2 clears the old text first, then types its own, and the rotate image reaches full
    // opacity last, about 1.6 s after the call.
    Seconds(0.35f);
    EXPECT_EQ(g.TutorialText->text, "");
    Seconds(0.75f);
    EXPECT_EQ(g.TutorialText->text, g.TutorialState2Content);
    EXPECT_TRUE(g.TutorialRotateImage->gameObject().ActiveSelf());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(g.TutorialRotateImage->alpha, 1.0f);

    g.PlayTutorialState3();
    EXPECT_FALSE(g.TutorialRotateImage->gameObject().ActiveSelf());
    // Step 3 has two texts: the praise is complete by 1.05 s and the instruction that replaces it
    // by 3.05 s, in a dialog of the State4 size.
    Seconds(1.05f);
    EXPECT_EQ(g.TutorialText->text, "Good job!");
    Seconds(2.0f);
    EXPECT_EQ(g.TutorialText->text, g.TutorialState3Content);
    EXPECT_EQ(g.TutorialDialogBg->sizeDelta, g.TutorialDialogState4Size);

    g.OnEndTutorial();
    Seconds(0.35f);
    EXPECT_FALSE(g.TutorialIntruction->gameObject().ActiveSelf());
    EXPECT_EQ(g.TutorialText->text, "");
}

TEST_F(StateGameTest, EndingTheTutorialDropsTextsStillDue) {
    StateGame& g = Game();
    g.PlayTutorialState1();
    Seconds(0.2f);
    g.PlayTutorialState3();
    Seconds(0.1f);
    g.OnEndTutorial();
    // Step 3's last text would be complete 3.05 s after its call. With the 0.1 s before the end,
    // this wait reaches 3.1 s, so anything not cancelled would show.
    Seconds(3.0f);
    EXPECT_EQ(g.TutorialText->text, "");
    EXPECT_FALSE(g.TutorialIntruction->gameObject().ActiveSelf());
}

TEST_F(StateGameTest, GoingHomeMidTutorialDropsTheHandAndTheTextsStillDue) {
    Game().PlayTutorialState1();
    Seconds(1.5f);
    Game().PlayTutorialState3();  // "Good job!" is due in 0.5 s, the last instruction later
    GameObject& hand = scene->CreateObject("Hand");
    hand.AddComponent<RectTransform>();
    // Gives the level a pointer to stop; the pointer starts active, so finding it inactive later
    // means that leaving the screen stopped it.
    Level().HandTransform = hand.GetComponent<RectTransform>();
    SwitchTo("Home");
    // Taken about 0.35 s after step 3 began, when the switch is over and before the praise is due
    // at 0.5 s. Sounds of the switch are left out, and any tutorial sound in the next 4 s would
    // raise the count.
    const size_t soundsBefore = Played().size();
    Seconds(4);
    EXPECT_FALSE(hand.ActiveSelf()) << "the level's hand pointer is stopped";
    EXPECT_FALSE(Game().TutorialIntruction->gameObject().ActiveSelf());
    EXPECT_TRUE(Game().TutorialText->text.empty());
    EXPECT_EQ(Played().size(), soundsBefore) << "no tutorial step types or sounds over home";
}

TEST_F(StateGameTest, AQuickFirstTripleStillLetsTheTutorialPanelComeInWhole) {
    Game().PlayTutorialState1();
    Seconds(0.2f);  // the panel is still fading in
    ASSERT_LT(Game().TutorialIntruction->alpha, 1.0f);
    // Step 2 begins while step 1's fade is still running. It must let that fade finish or take it
    // over; simply stopping it would leave the panel half transparent.
    Game().PlayTutorialState2();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Game().TutorialIntruction->alpha, 1.0f);
}

TEST_F(StateGameTest, TopRightGroupShowsAndHides) {
    // Hiding comes first, so that the second check shows the group being turned on again and not
    // merely left as it was.
    Game().HideTopRightFunctionButton();
    EXPECT_FALSE(At("Game/TRButton").ActiveSelf());
    Game().ShowTopRightFunctionButton();
    EXPECT_TRUE(At("Game/TRButton").ActiveSelf());
}

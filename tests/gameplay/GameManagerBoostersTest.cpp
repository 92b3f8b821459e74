// Hint and Freeze as the level carries them out, and the booster tutorials they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gameplay/ClockController.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/MeshRenderer.h"
#include "profile/GameData.h"
#include "services/AnalyticsEventLog.h"

using namespace pl;
using namespace pl::test;

namespace {

// Counts the objects of one kind still on the manager's list. A reference whose object is gone
// tests false and is skipped before its index is read.
int Remaining(const GameManager& gm, int kind) {
    return int(std::count_if(gm.DragableObjects().begin(), gm.DragableObjects().end(),
                             [kind](const Ref<DragableObject>& r) { return r && r->Index() == kind; }));
}

}  // namespace

TEST(GameManagerHint, CompletesTheTripleOfTheKindItChooses) {
    struct Case {
        const char* what;
        std::vector<int> tray;
        // Rows that name a kind fix the expected choice. With an empty tray the choice follows the
        // shuffled order, which can be read only once the level is running.
        int kind;   // -1: the first kind of the shuffled list
        int picks;  // objects that light up and fly in
        std::vector<int> trayAfter;
    };
    const Case cases[] = {
        {"a pair waits: its third", {3, 3, 7}, 3, 1, {7}},
        {"no pair: the smallest kind in the tray", {5, 9}, 5, 2, {9}},
        {"empty tray: the first kind on the ball", {}, -1, 3, {}},
        {"the pair wins over a smaller single", {2, 6, 6}, 6, 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFixture f;
        f.StartLevel(4);
        // One call for each object, in the row's order. The half second afterwards lets them reach
        // the tray before the hint looks at it.
        for (int k : c.tray) f.AddToTray({k});
        f.Seconds(0.5f);
        // Read before the hint runs, because the merge removes these objects from the list. The
        // size is taken here for the same reason.
        const int kind = c.kind >= 0 ? c.kind : f.gm->DragableObjects().front()->Index();
        const int before = int(f.gm->DragableObjects().size());

        f.gm->OnHint();
        EXPECT_TRUE(f.gm->IsTouchDisabled()) << "the picks own the tray until they merge";
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "UseHint"), 1);
        int lit = 0;
        // Looks at the ball straight after the call, before time advances: hint outlines light at
        // once, so the lit objects are exactly the picks. For a tray of 3, 3, 7 that is one object
        // of kind 3.
        for (DragableObject* o : f.OnBall(kind)) lit += o->Outline()->outlineEnabled ? 1 : 0;
        EXPECT_EQ(lit, c.picks);

        f.Seconds(0.3f);
        EXPECT_EQ(Remaining(*f.gm, kind), 0) << "the triple is complete and has left the lists";
        f.Seconds(0.5f);
        EXPECT_EQ(f.TrayKinds(), c.trayAfter);
        // The list shrinks by three even when a single object was picked, because those waiting in
        // the tray are still on it until the merge.
        EXPECT_EQ(int(f.gm->DragableObjects().size()), before - 3);
        EXPECT_FALSE(f.gm->IsTouchDisabled()) << "released when the merge started";
    }
}

TEST(GameManagerBoosterTutorial, UsingTheHighlightedBoosterEndsItAndIsRemembered) {
    struct Case {
        bool hint;
        const char* flag;
        const char* lowlight;
    };
    for (const Case c : {Case{true, "usedHint", "LowLightHint"}, Case{false, "usedFreeze", "LowLightFreeze"}}) {
        SCOPED_TRACE(c.flag);
        LevelFixture f;
        f.StartLevel(9);
        f.gm->OnTutorialBooster();
        EXPECT_TRUE(f.gm->IsTutorialBooster());
        const float remain = f.clock->RemainTime();
        // A full second passes with the tutorial showing, so a running clock would have lost time
        // visibly.
        f.Seconds(1);
        EXPECT_FLOAT_EQ(f.clock->RemainTime(), remain) << "the clock waits for the player";

        if (c.hint) {
            f.gm->OnHint();
        } else {
            f.gm->OnFreeze();
        }
        // Using the booster does three things at once: it ends the tutorial, stores the flag under
        // which the profile remembers it, and tells the screens to lower the matching highlight.
        EXPECT_FALSE(f.gm->IsTutorialBooster());
        EXPECT_TRUE(GameData::GetFlag(c.flag));
        EXPECT_EQ(f.Calls().Count(c.lowlight), 1);
    }
}

TEST(GameManagerBoosterTutorial, ALevelStartNeverInheritsATutorialLeftShowing) {
    LevelFixture f;
    f.StartLevel(4);
    // Leaves for home with the tutorial still open. If its flag survived into the next level, the
    // game would go on waiting for a booster press.
    f.gm->OnTutorialBooster();
    f.gm->OnGameToHome();
    f.StartLevel(5);
    EXPECT_FALSE(f.gm->IsTutorialBooster()) << "level 5 has no tutorial; the ball takes the finger";
}

TEST(GameManagerFreeze, CountsItsUsesAndReportsTheMilestonesOnBothChannels) {
    struct Case {
        int usedBefore;
        const char* milestone;  // null: none
    };
    // The milestone is named after the count including this use: 2 earlier uses make the third,
    // "UseFreeze_3". In these rows the third, fourth, sixth and tenth uses report one.
    const Case cases[] = {{0, nullptr}, {1, nullptr}, {2, "UseFreeze_3"}, {3, "UseFreeze_4"}, {5, "UseFreeze_6"},
                          {6, nullptr}, {7, nullptr}, {8, nullptr},       {9, "UseFreeze_10"}, {10, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usedBefore);
        LevelFixture f;
        f.StartLevel(9);
        // Set after the level has started and directly in the profile, which saves playing the
        // earlier uses.
        GameData::SetInt("useFreezeCount", c.usedBefore);
        f.gm->OnFreeze();
        EXPECT_EQ(GameData::GetInt("useFreezeCount"), c.usedBefore + 1);
        EXPECT_TRUE(f.clock->IsFreeze());
        EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, "UseFreeze"), 1);
        int milestones = 0;
        // Adds up the numbered events from 1 to 12, beyond the highest count reached here, which
        // is 11. A milestone sent under a wrong number is therefore caught as well.
        for (int n = 1; n <= 12; ++n) {
            milestones += f.Events().Count(AnalyticsEventLog::kApp, "UseFreeze_" + std::to_string(n));
        }
        if (c.milestone) {
            EXPECT_EQ(milestones, 1);
            EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kApp, c.milestone), 1) << "general";
            // The same milestone goes to the attribution channel too, once on each.
            EXPECT_EQ(f.Events().Count(AnalyticsEventLog::kAttribution, c.milestone), 1) << "limited";
        } else {
            EXPECT_EQ(milestones, 0);
        }
    }
}

/*
 * Checks that PathManager hands out its flight paths in turn, switching each on as it goes. The
 * turn is kept in one running count, which is raised first and then taken modulo the list size, so
 * the first flight gets the second path. The fixture fills the list with three hidden paths, and
 * Position turns a returned pointer back into its place in the list.
 */
#include "gameplay/PathManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/BezierPath.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

using namespace pl;

namespace {

class PathManagerTest : public ::testing::Test {
protected:
    PathManagerTest() {
        for (int i = 0; i < 3; ++i) {
            GameObject& go = scene.CreateObject("Path" + std::to_string(i));
            paths.pathTopsLeft.push_back(&go.AddComponent<BezierPath>());
        }
        paths.HideList(paths.pathTopsLeft);
    }
    // Gives -1 for null or a path outside the list, so a wrong result fails the comparison instead
    // of crashing.
    int Position(const BezierPath* p) const {
        for (size_t i = 0; i < paths.pathTopsLeft.size(); ++i) {
            if (paths.pathTopsLeft[i].Get() == p) return int(i);
        }
        return -1;
    }

    // Declaration order matters: the capture and the scene use the log, and PathManager::I() is
    // asked for only once the scene exists.
    Log log;
    LogCapture capture{log};
    Scene scene{SceneDef{.log = &log}};
    PathManager& paths = PathManager::I();
};

}  // namespace

TEST_F(PathManagerTest, HandsThePathsOutInTurnFromTheSecond) {
    for (const Ref<BezierPath>& p : paths.pathTopsLeft) EXPECT_FALSE(p->gameObject().ActiveSelf());
    const int expected[] = {1, 2, 0, 1, 2, 0, 1};
    for (int i = 0; i < 7; ++i) {
        // The position changes with each flight, yet the order stays the same.
        BezierPath* p = paths.GetPath(Vec3{float(i), 0, 0});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Position(p), expected[i]) << "flight " << i;
        EXPECT_TRUE(p->gameObject().ActiveSelf()) << "switched on for its flight";
        EXPECT_EQ(paths.count, i + 1);
    }
    paths.HideList(paths.pathTopsLeft);
    for (const Ref<BezierPath>& p : paths.pathTopsLeft) EXPECT_FALSE(p->gameObject().ActiveSelf());
}

TEST_F(PathManagerTest, NoPathOrAGoneOneGivesNothing) {
    EXPECT_EQ(paths.GetRandomPath({}), nullptr);
    EXPECT_EQ(paths.count, 0) << "an empty list hands nothing out";

    scene.Destroy(paths.pathTopsLeft[1]->gameObject());
    scene.Tick(1.0f / 60);
    // The count goes to 1 even though that path is gone, so one flight gets nothing and the
    // following one moves on to path 2 instead of failing on the same entry again.
    EXPECT_EQ(paths.GetPath(Vec3{0}), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "flight path 1 is gone"));
    EXPECT_EQ(Position(paths.GetPath(Vec3{0})), 2) << "the next flight goes on in turn";
    paths.HideList(paths.pathTopsLeft);  // skips the gone one

    // The count wraps rather than overflowing.
    paths.count = std::numeric_limits<int>::max();
    // From the largest int the count goes to 0, which picks path 0.
    EXPECT_EQ(Position(paths.GetPath(Vec3{0})), 0);
    EXPECT_EQ(paths.count, 0);
}

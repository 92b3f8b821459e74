/*
 * Tests a curve through 3D knots on its own, then as the track a transform tween follows. The
 * plain tests build a TweenPath from knots and ask it for points by distance or by fraction of its
 * length, mostly over one shared table of uneven knot sets. The fixture tests put an object in a
 * scene, start a path tween on its transform, step frames by hand and read the transform back.
 * Build has to come before a query, and building again replaces the earlier curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenFixture.h"
#include "platform/GameObject.h"
#include "platform/TweenPath.h"

using namespace pl;
using pl::test::TweenFixture;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class PathTweenTest : public TweenFixture {};

namespace {

// One curve to build; the name goes into the failure messages, since a single test loops over all
// the curves.
struct PathCase {
    const char* name;
    PathType type;
    std::vector<Vec3> knots;
};

// Knots spaced very unevenly and bent in all three axes, where a curve walked by its own
// parameter would change speed a lot from segment to segment.
const PathCase kPaths[] = {
    {"catmull-rom 3D", PathType::CatmullRom, {{0, 0, 0}, {1, 2, 0}, {1.5f, 2, 4}, {8, -1, 3}, {8, 0, 0}}},
    {"catmull-rom two knots", PathType::CatmullRom, {{0, 0, 0}, {3, 4, 0}}},
    {"linear", PathType::Linear, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 12}}},
};

}  // namespace

TEST(TweenPath, PassesThroughEveryKnot) {
    for (const PathCase& c : kPaths) {
        TweenPath path;
        path.Build(c.knots, c.type, 16);
        // Stops here on a mismatch, because the loop below uses one index for both the path's
        // knots and the input's. It holds only for input without repeated neighbours, which Build
        // merges.
        ASSERT_EQ(path.KnotCount(), c.knots.size()) << c.name;
        for (size_t i = 0; i < c.knots.size(); ++i) {
            // Goes from knot to distance and back to a point, so the two lookups have to agree
            // with each other as well as with the input.
            const Vec3 p = path.PointAtDistance(path.KnotDistance(i));
            EXPECT_LT(glm::length(p - c.knots[i]), 1e-4f) << c.name << " knot " << i;
        }
        EXPECT_LT(glm::length(path.PointAtFraction(0) - c.knots.front()), 1e-6f) << c.name;
        EXPECT_LT(glm::length(path.PointAtFraction(1) - c.knots.back()), 1e-6f) << c.name;
    }
}

TEST(TweenPath, EqualStepsOfFractionAreEqualStepsAlongTheCurve) {
    for (const PathCase& c : kPaths) {
        TweenPath path;
        path.Build(c.knots, c.type, 20);
        constexpr int kSteps = 200;
        // For the linear path this is 19 / 200 = 0.095 units a step.
        const float expected = path.Length() / kSteps;
        Vec3 prev = path.PointAtFraction(0);
        // Both extremes start beyond any real step, so the first measured step replaces them.
        float shortest = 1e9f;
        float longest = 0;
        for (int i = 1; i <= kSteps; ++i) {
            const Vec3 p = path.PointAtFraction(float(i) / kSteps);
            const float step = glm::length(p - prev);
            // Has to happen before the skip below, or the step after a skipped corner would be
            // measured over two steps.
            prev = p;
            // A chord across a sharp corner is shorter than the walk around it: skip those.
            bool acrossKnot = false;
            // Inner knots only: the two ends have no corner to cut.
            for (size_t k = 1; k + 1 < path.KnotCount(); ++k) {
                const float d = path.KnotDistance(k);
                // On the linear path the knot at distance 3 lies between step ends 2.945 and 3.04,
                // so step 32 is marked.
                acrossKnot = acrossKnot || (d > expected * float(i - 1) && d < expected * float(i));
            }
            // Catmull-Rom bends smoothly through its knots, so there even the steps across a knot
            // must keep the even length.
            if (c.type == PathType::Linear && acrossKnot) continue;
            shortest = std::min(shortest, step);
            longest = std::max(longest, step);
        }
        EXPECT_GT(shortest, expected * 0.9f) << c.name;
        EXPECT_LT(longest, expected * 1.1f) << c.name;
    }
}

TEST(TweenPath, LinearLengthIsTheSumOfItsSegments) {
    TweenPath path;
    // Takes the linear entry by its position in the table, so the sums below depend on the table's
    // order.
    path.Build(kPaths[2].knots, PathType::Linear, 4);
    EXPECT_NEAR(path.Length(), 3 + 4 + 12, 1e-4);
    // 3 units along X leave 2 of the 5 for the second leg, which climbs in Y.
    EXPECT_NEAR(path.PointAtDistance(5).y, 2, 1e-5);
    EXPECT_NEAR(path.KnotDistance(2), 7, 1e-5);
}

TEST(TweenPath, RepeatedKnotsAndTinyPathsDoNotBreakIt) {
    TweenPath path;
    // Two pairs of equal neighbours: each pair collapses into one knot, which leaves a straight
    // line from x = 1 to x = 2.
    const std::vector<Vec3> repeated{{1, 1, 1}, {1, 1, 1}, {2, 1, 1}, {2, 1, 1}};
    path.Build(repeated, PathType::CatmullRom, 10);
    EXPECT_EQ(path.KnotCount(), 2u);
    EXPECT_NEAR(path.PointAtFraction(0.5f).x, 1.5f, 1e-4);

    // A single knot gives a length of zero, and each fraction must still yield that knot instead
    // of a division by zero.
    const std::vector<Vec3> one{{4, 5, 6}};
    path.Build(one, PathType::CatmullRom, 10);
    EXPECT_FLOAT_EQ(path.Length(), 0);
    EXPECT_EQ(path.PointAtFraction(0.7f), Vec3(4, 5, 6));

    // The same object is built again without points, so the knot (4, 5, 6) from before must not
    // show through.
    path.Build({}, PathType::CatmullRom, 10);
    EXPECT_EQ(path.PointAtFraction(0.5f), Vec3(0, 0, 0));
}

TEST_F(PathTweenTest, PathTweenGoesFromTheTargetThroughEveryPointAndEndsOnTheLast) {
    GameObject& go = scene.CreateObject("flyer");
    Transform& t = go.transform();
    t.SetPosition({0, 0, 0});
    const std::vector<Vec3> points{{2, 1, 0}, {4, 0, 3}, {6, 2, 1}};
    int completes = 0;
    tweens.MovePath(TweenDef{.duration = 2, .ease = Ease::Linear, .onComplete = [&] { ++completes; }}, t,
                    PathDef{.points = points, .resolution = 10});
    // Closest approach to each point so far, starting far above any distance in this scene.
    std::vector<float> nearest(points.size(), 1e9f);
    for (int i = 0; i < 200; ++i) {
        scene.Tick(0.01f);
        // With about 0.05 between samples, one of them falls within roughly 0.025 of a point the
        // path really passes; the limit of 0.04 leaves a margin.
        for (size_t k = 0; k < points.size(); ++k) {
            nearest[k] = std::min(nearest[k], glm::length(t.Position() - points[k]));
        }
    }
    // The path is about 10 units long: in frames of 0.01 s it moves about 0.05 a frame.
    for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.04f) << "point " << k;
    EXPECT_LT(glm::length(t.Position() - points.back()), 1e-4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(PathTweenTest, PathTweenLooksAheadAlongThePath) {
    GameObject& go = scene.CreateObject("butterfly");
    Transform& t = go.transform();
    // Out along +X, then up +Y: the target faces along each leg.
    tweens.MovePath(TweenDef{.duration = 1, .ease = Ease::Linear}, t,
                    PathDef{.points = {{5, 0, 0}, {5, 5, 0}}, .type = PathType::Linear, .orientToPath = true,
                            .lookAhead = 0.025f});
    // 0.2 s of a 10 unit path is 2 units, well inside the first leg even with the look-ahead.
    Frames(2);
    EXPECT_GT(glm::dot(t.Forward(), Vec3{1, 0, 0}), 0.999f);
    // Now 8 units along: the corner at 5 is passed and the target is 3 units up the second leg.
    Frames(6);
    EXPECT_GT(glm::dot(t.Forward(), Vec3{0, 1, 0}), 0.999f);
    // At fraction 1 there is no path left to look ahead to, so a direction computed from the point
    // ahead would have zero length.
    Frames(2);
    EXPECT_GT(glm::dot(t.Forward(), Vec3{0, 1, 0}), 0.999f) << "at the very end it keeps the last direction";
}

TEST_F(PathTweenTest, RelativePathPointsAreOffsetsFromTheStart) {
    GameObject& go = scene.CreateObject("mover");
    Transform& t = go.transform();
    t.SetLocalPosition({10, 0, 0});
    // Each offset counts from the start and not from the point before: the last gives (10, 2, 2),
    // where chained offsets would give (10, 4, 2). No ease is named, which does not matter as only
    // the end is checked.
    tweens.MovePathLocal(TweenDef{.duration = 1, .relative = true}, t,
                         PathDef{.points = {{0, 2, 0}, {0, 2, 2}}, .type = PathType::Linear});
    Frames(10);
    EXPECT_LT(glm::length(t.LocalPosition() - Vec3{10, 2, 2}), 1e-4f);
}

/*
 * Exercises the reduction of a point set to the points that bound it, and the test for whether a
 * set encloses volume. Two generators feed the cases: cube corners, where the exact answer is
 * known, and a seeded cloud on a sphere, where the budget has to do the thinning. Results are
 * matched against the input by exact float equality, so the reduction must hand back input points
 * unchanged.
 */
#include "platform/ConvexHullPoints.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Random.h"

using namespace pl;

namespace {

// The three low bits of i pick the signs of x, y and z: i = 5 (binary 101) gives {h, -h, h}.
std::vector<Vec3> CubeCorners(float h) {
    std::vector<Vec3> c;
    for (int i = 0; i < 8; ++i) c.push_back({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h});
    return c;
}

// Draws within 0.1 of the centre are thrown away, since a tiny vector gives a poor direction when
// normalized. The loop counts kept points, so the result has exactly n of them.
std::vector<Vec3> SphereCloud(int n, uint64_t seed) {
    Random rng(seed);
    std::vector<Vec3> pts;
    while (int(pts.size()) < n) {
        const Vec3 d = rng.InsideUnitSphere();
        if (glm::length(d) > 0.1f) pts.push_back(glm::normalize(d) * 0.5f);
    }
    return pts;
}

bool Contains(const std::vector<Vec3>& pts, const Vec3& p) { return std::find(pts.begin(), pts.end(), p) != pts.end(); }

}  // namespace

TEST(ConvexHullPoints, KeepsOnlyExtremePointsOfTheInput) {
    // A mesh cube repeats each corner once per face and has points inside: only the eight
    // corners can bound it.
    std::vector<Vec3> input;
    for (int rep = 0; rep < 3; ++rep) {
        for (const Vec3& c : CubeCorners(0.5f)) input.push_back(c);
    }
    Random rng(3);
    // Scaled to a radius of at most 0.4, these points stay strictly inside the cube's faces at
    // 0.5.
    for (int i = 0; i < 100; ++i) input.push_back(rng.InsideUnitSphere() * 0.4f);
    const auto out = ConvexHullPoints::Reduce(input);
    ASSERT_EQ(out.size(), 8u);
    for (const Vec3& c : CubeCorners(0.5f)) EXPECT_TRUE(Contains(out, c));
}

TEST(ConvexHullPoints, ReducesADenseCloudToTheBudgetAndKeepsItsExtent) {
    const auto cloud = SphereCloud(600, 11);
    // Evenly spread points on a sphere of radius 0.5 bound a hull whose faces lie at
    // about 0.40 (12 points), 0.44 (24) and 0.47 (60) from the centre.
    struct Case {
        int budget;
        float reach;
    };
    for (const auto [budget, reach] : {Case{12, 0.40f}, Case{24, 0.44f}, Case{60, 0.47f}}) {
        const auto out = ConvexHullPoints::Reduce(cloud, budget);
        EXPECT_LE(int(out.size()), budget);
        // Integer arithmetic puts the floors at 9, 18 and 45 points.
        EXPECT_GE(int(out.size()), budget * 3 / 4) << "the budget should be mostly used";
        for (const Vec3& p : out) EXPECT_TRUE(Contains(cloud, p)) << "only input points, never made-up ones";
        for (int axis = 0; axis < 3; ++axis) {
            // Starting both at 0 works because the cloud surrounds the origin, so each axis should
            // have points on both sides.
            float lo = 0, hi = 0;
            for (const Vec3& p : out) {
                lo = std::min(lo, p[axis]);
                hi = std::max(hi, p[axis]);
            }
            EXPECT_GT(hi, reach) << "budget " << budget << " axis " << axis;
            EXPECT_LT(lo, -reach) << "budget " << budget << " axis " << axis;
        }
    }
    EXPECT_EQ(ConvexHullPoints::Reduce(cloud), ConvexHullPoints::Reduce(cloud)) << "deterministic";
}

TEST(ConvexHullPoints, SmallOrBrokenInputComesBackCleaned) {
    // The second {1, 0, 0} and the entries holding NaN or infinity must go, while the survivors
    // keep their first-seen order. Three points bound no volume, yet they are still returned.
    const std::vector<Vec3> input{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {std::nanf(""), 0, 0}, {0, 1, 0}, {0, 0, INFINITY}};
    EXPECT_EQ(ConvexHullPoints::Reduce(input), (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_TRUE(ConvexHullPoints::Reduce(std::vector<Vec3>{}).empty());
}

TEST(ConvexHullPoints, SpansVolume) {
    struct Case {
        const char* name;
        std::vector<Vec3> pts;
        bool spans;
    };
    // Four or more points are not enough by themselves: the square lies in the plane y = 0, the
    // line has one direction, and the last case has just two finite points.
    const std::vector<Case> cases{
        {"tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true},
        {"cube", CubeCorners(0.5f), true},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false},
        {"flat square and centre", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.5f}}, false},
        {"on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, false},
        {"one point repeated", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false},
        {"not numbers", {{std::nanf(""), 0, 0}, {0, std::nanf(""), 0}, {0, 0, 0}, {1, 0, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvexHullPoints::SpansVolume(c.pts), c.spans) << c.name;
}

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/BezierPath.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Scene.h"

using namespace pl;

namespace {

// Two straight segments, so that their measured lengths are exact (4 and 2), with handles
// that crowd each segment's parameter toward one end: a point found by arc length inside a
// segment would sit elsewhere than the Bezier point at the share of t.
//   segment 0: (0,0,0) -> (4,0,0), controls (3,0,0) and (4,0,0)
//   segment 1: (4,0,0) -> (4,2,0), controls (4,0,0) and (4,1.5,0)
std::vector<BezierAnchor> TwoSegments() {
    return {{.position = {0, 0, 0}, .handleOut = {3, 0, 0}},
            {.position = {4, 0, 0}},
            {.position = {4, 2, 0}, .handleIn = {0, -0.5f, 0}}};
}

float Cubic(float p0, float p1, float p2, float p3, float u) {
    const float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_LT(glm::length(got - want), 1e-4f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z
                                              << "), want (" << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace

TEST(BezierPath, PointAtFractionPicksTheSegmentByLengthAndThenItsParameter) {
    Scene scene;
    auto& path = scene.CreateObject("Path").AddComponent<BezierPath>(TwoSegments());
    EXPECT_NEAR(path.Length(), 6.0f, 1e-4f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float t;
        Vec3 want;
    } cases[] = {
        {0, {0, 0, 0}},
        // The first segment holds 4/6 of the length: t = 0.5 is 3/4 of its parameter.
        {0.5f, {Cubic(0, 3, 4, 4, 0.75f), 0, 0}},
        // Exactly at the first segment's share: the second segment starts there.
        {4.0f / 6.0f, {4, 0, 0}},
        // 0.8 is 0.4 of the way through the second segment's share.
        {0.8f, {4, Cubic(0, 0, 1.5f, 2, 0.4f), 0}},
        {1, {4, 2, 0}},
        {-0.25f, {0, 0, 0}},
        {1.5f, {4, 2, 0}},
        {nan, {0, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(path.GetPointAt(c.t), c.want, "t = " + std::to_string(c.t));
    // By arc length t = 0.5 would be (3, 0, 0): the curve's parameter is not its length.
    EXPECT_GT(path.GetPointAt(0.5f).x, 3.5f);
}

TEST(BezierPath, CurveFollowsItsObjectAndItsAnchors) {
    Scene scene;
    GameObject& go = scene.CreateObject("Path");
    auto& path = go.AddComponent<BezierPath>(TwoSegments());
    go.transform().SetPositionAndRotation(Vec3{10, 0, 5}, EulerDegrees(0, 0, 90));
    go.transform().SetLocalScale(2.0f);
    ExpectNear(path.GetPointAt(0), Vec3{10, 0, 5}, "start");
    ExpectNear(path.GetPointAt(1), go.transform().TransformPoint(Vec3{4, 2, 0}), "end");
    ExpectNear(path.GetLocalPointAt(1), Vec3{4, 2, 0}, "end in its own space");

    // New anchors are measured anew: one straight segment of length 5.
    path.SetAnchors({{.position = {0, 0, 0}}, {.position = {3, 4, 0}}});
    EXPECT_NEAR(path.Length(), 5.0f, 1e-4f);
    ExpectNear(path.GetLocalPointAt(0.5f), Vec3{1.5f, 2, 0}, "straight halfway");
}

TEST(BezierPath, ChainsWithoutLengthAnswerAnAnchorOrTheObject) {
    Scene scene;
    GameObject& go = scene.CreateObject("Path");
    go.transform().SetPosition(Vec3{1, 2, 3});
    auto& path = go.AddComponent<BezierPath>();
    for (float t : {0.0f, 0.5f, 1.0f}) {
        ExpectNear(path.GetPointAt(t), Vec3{1, 2, 3}, "no anchors, t = " + std::to_string(t));
    }
    path.SetAnchors({{.position = {0, 1, 0}, .handleOut = {5, 5, 5}}});
    for (float t : {0.0f, 0.5f, 1.0f}) {
        ExpectNear(path.GetLocalPointAt(t), Vec3{0, 1, 0}, "one anchor, t = " + std::to_string(t));
    }
    // Two anchors on one spot with zero handles: no length to share out.
    path.SetAnchors({{.position = {0, 1, 0}}, {.position = {0, 1, 0}}});
    EXPECT_EQ(path.Length(), 0.0f);
    ExpectNear(path.GetLocalPointAt(0.5f), Vec3{0, 1, 0}, "zero length");
    // A zero-length segment inside a chain takes no share of t.
    path.SetAnchors({{.position = {0, 0, 0}}, {.position = {2, 0, 0}}, {.position = {2, 0, 0}}, {.position = {2, 2, 0}}});
    ExpectNear(path.GetLocalPointAt(0.75f), Vec3{2, 1, 0}, "past a point segment");
}

TEST(BezierPath, ReadsAnchorsFromDataAndNamesWhatIsWrong) {
    const struct {
        const char* json;
        const char* why;  // empty: valid
    } cases[] = {
        {R"([{"position":[0,0,0],"out":[1,2,0]},{"position":[4,6,0],"in":[-1,-1,0]}])", ""},
        {R"([])", ""},
        {R"({"position":[0,0,0]})", "\"anchors\" must be a list"},
        {R"([{"position":[0,0,0]}, 3])", "anchor 1 must be an object"},
        {R"([{"in":[0,0,0]}])", "anchor 0: \"position\" must be [x, y, z]"},
        {R"([{"position":[0,0]}])", "anchor 0: \"position\" must be [x, y, z]"},
        {R"([{"position":[0,0,0]},{"position":[1,1,1],"out":[1,"a",0]}])", "anchor 1: \"out\" must be [x, y, z]"},
        {R"([{"position":[0,0,0],"in":null}])", "anchor 0: \"in\" must be [x, y, z]"},
    };
    for (const auto& c : cases) {
        const JsonResult parsed = ParseJson(c.json);
        ASSERT_TRUE(parsed.Ok()) << c.json;
        std::vector<BezierAnchor> anchors{BezierAnchor{.position = {9, 9, 9}}};
        std::string why;
        const bool ok = BezierPath::ReadAnchors(parsed.value, anchors, why);
        EXPECT_EQ(ok, std::string(c.why).empty()) << c.json;
        EXPECT_EQ(why, c.why) << c.json;
        if (!ok) {
            ASSERT_EQ(anchors.size(), 1u) << "left untouched: " << c.json;
            EXPECT_EQ(anchors[0].position, (Vec3{9, 9, 9}));
        }
    }
    std::vector<BezierAnchor> anchors;
    std::string why;
    ASSERT_TRUE(BezierPath::ReadAnchors(ParseJson(cases[0].json).value, anchors, why));
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].handleOut, (Vec3{1, 2, 0}));
    EXPECT_EQ(anchors[0].handleIn, (Vec3{0, 0, 0}));
    EXPECT_EQ(anchors[1].position, (Vec3{4, 6, 0}));
    EXPECT_EQ(anchors[1].handleIn, (Vec3{-1, -1, 0}));
}

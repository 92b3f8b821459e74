// The pile in the ball comes to rest and stays there, on the whole game: the real play
// scene with the shipped templates, started and played through the driver protocol. A
// player aims at what they see, so "at rest" is measured as they see it: every body on the
// ball asleep, and no object moving more than half a pixel on screen from one frame to the
// next (its centre and six points on its surface are projected with the play camera).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"
#include "app/Driver.h"
#include "gameplay/DragableObject.h"
#include "gameplay/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using namespace pl;
using Json = Driver::Json;

namespace {

constexpr float kStillPixels = 0.5f;
constexpr int kFramesPerSecond = 60;

struct PileCase {
    int level;
    const char* what;
};

// The largest on-screen movement of any object on the ball over the frames it watched, and
// the most bodies on the ball awake at once.
struct Motion {
    float pixels = 0;
    int awake = 0;
};

class PileAtRest : public test::SessionTest<::testing::TestWithParam<PileCase>> {
protected:

    Json Level() { return State("level"); }

    // Screen points of every object on the ball: its centre and six points a little inside
    // its surface (the templates are modelled about a unit across), so a turn shows too.
    std::map<const DragableObject*, std::vector<Vec2>> Look() {
        GameManager& gm = GameManager::I();
        const Camera& camera = *gm.CameraMain;
        std::map<const DragableObject*, std::vector<Vec2>> out;
        for (const Ref<DragableObject>& r : gm.DragableObjects()) {
            const DragableObject* d = r.Get();
            if (!d || gm.InTray(*d) || !d->gameObject().ActiveInHierarchy()) continue;
            std::vector<Vec2>& points = out[d];
            for (const Vec3& p : {Vec3{0}, Vec3{0.4f, 0, 0}, Vec3{-0.4f, 0, 0}, Vec3{0, 0.4f, 0}, Vec3{0, -0.4f, 0},
                                  Vec3{0, 0, 0.4f}, Vec3{0, 0, -0.4f}}) {
                const Vec3 s = camera.WorldToScreenPoint(d->transform().TransformPoint(p));
                points.push_back(Vec2{s.x, s.y});
            }
        }
        return out;
    }

    // Runs `frames` frames through the driver and watches every one.
    Motion Watch(int frames) {
        Motion m;
        auto before = Look();
        for (int i = 0; i < frames; ++i) {
            Run(Json{{"do", "frames"}, {"n", 1}});
            auto now = Look();
            for (const auto& [obj, points] : now) {
                const auto it = before.find(obj);
                if (it == before.end()) continue;
                for (size_t k = 0; k < points.size(); ++k) m.pixels = std::max(m.pixels, glm::length(points[k] - it->second[k]));
            }
            before = std::move(now);
            m.awake = std::max(m.awake, Level()["awake"].get<int>());
        }
        return m;
    }

    int OutsideTheBall() {
        int n = 0;
        GameManager& gm = GameManager::I();
        for (const Ref<DragableObject>& r : gm.DragableObjects()) n += r && !gm.InTray(*r) && r->IsOut() ? 1 : 0;
        return n;
    }

    // A slow swipe across the middle of the ball, and one frame after the lift.
    void Turn(float dx, float dy) {
        SwipeFrom(Vec2{270 - dx * 0.5f, 600 - dy * 0.5f}, Vec2{dx, dy});
        Frames(1);
    }

    // Taps the three objects of a kind that are all in view, so that they merge, turning
    // the ball until some kind is wholly in view; false if none ever was.
    bool MergeATriple() {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Json reach = Run(Json{{"do", "state"}, {"sections", {"reach"}}})["state"]["reach"];
            for (const auto& [key, n] : reach.items()) {
                if (n.get<int>() < 3) continue;
                const int kind = std::stoi(key);
                for (int picked = 0, tries = 0; picked < 3 && tries < 6; ++tries) {
                    const Json answer = Run(Json{{"do", "tap_kind"}, {"kind", kind}});
                    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
                    EXPECT_TRUE(answer["picked"] == kind || answer["picked"].is_null()) << answer.dump();
                    if (answer["picked"] == kind) ++picked;
                    if (picked == 3) return true;
                    Run(Json{{"do", "seconds"}, {"s", 0.1}});
                }
                return false;
            }
            Turn(attempt % 2 ? 300.0f : 0.0f, attempt % 2 ? 0.0f : 200.0f);
        }
        return false;
    }

    // A booster tutorial holds the ball until its highlighted button is pressed (levels 4
    // and 9); only that one reaches its button through the dimming overlay.
    void PassBoosterTutorial() {
        for (const char* button : {"Game/ButtonFreeze", "Game/ButtonHint"}) {
            if (!Level()["isTutorialBooster"].get<bool>()) return;
            driver.Execute(Json{{"do", "click"}, {"path", button}});
            Run(Json{{"do", "seconds"}, {"s", 0.5}});
        }
        EXPECT_FALSE(Level()["isTutorialBooster"].get<bool>());
    }

    // From a disturbance on: three seconds to come to rest, then a second of stillness.
    void ExpectRestsWithinThreeSeconds(const std::string& after) {
        Run(Json{{"do", "seconds"}, {"s", 3}});
        EXPECT_EQ(Level()["awake"], 0) << "bodies still awake 3 s after " << after;
        const Motion m = Watch(kFramesPerSecond);
        EXPECT_EQ(m.awake, 0) << "after " << after;
        EXPECT_LE(m.pixels, kStillPixels) << "after " << after;
        EXPECT_EQ(OutsideTheBall(), 0) << "after " << after;
    }

};

TEST_P(PileAtRest, AfterTheSpawnASwipeAMergeAndARelocation) {
    const PileCase c = GetParam();
    Run(Json{{"do", "start_level"}, {"level", c.level}});
    for (int i = 0; i < 5 * kFramesPerSecond && (i < 10 || Level()["isSpawning"].get<bool>()); ++i) {
        Run(Json{{"do", "frames"}, {"n", 1}});
    }
    ASSERT_FALSE(Level()["isSpawning"].get<bool>());

    // Three seconds after the last object went in, and for ten seconds after that.
    Run(Json{{"do", "seconds"}, {"s", 3}});
    EXPECT_EQ(Level()["awake"], 0) << "bodies still awake 3 s after the spawn";
    const Motion rest = Watch(10 * kFramesPerSecond);
    EXPECT_EQ(rest.awake, 0);
    EXPECT_LE(rest.pixels, kStillPixels);
    EXPECT_EQ(OutsideTheBall(), 0);
    // Left alone, the game steps a pile at rest quietly rather than simulating it again.
    PhysicsStats physics = GameManager::I().scene().Physics()->Stats();
    for (int i = 0; i < 3 && physics.stepsLastFrame == 0; ++i) {  // a frame may fall between fixed steps
        Run(Json{{"do", "frames"}, {"n", 1}});
        physics = GameManager::I().scene().Physics()->Stats();
    }
    ASSERT_GT(physics.stepsLastFrame, 0);
    EXPECT_EQ(physics.quietStepsLastFrame, physics.stepsLastFrame);

    PassBoosterTutorial();
    Run(Json{{"do", "seconds"}, {"s", 3}});  // a Hint it passed through may have taken objects

    // A swipe turns the ball and the resting pile with it, as one piece (the press that
    // starts it lights the object under the finger, which may nudge its neighbours).
    GameManager& gm = GameManager::I();
    Transform& ball = gm.GameParent->transform();
    std::vector<std::pair<const DragableObject*, Vec3>> inBall;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        inBall.emplace_back(r.Get(), ball.InverseTransformPoint(r->transform().Position()));
    }
    const Quat turnedFrom = ball.Rotation();
    Turn(0, 200);
    EXPECT_GT(std::abs(glm::angle(ball.Rotation() * glm::inverse(turnedFrom))), 0.2f) << "the swipe turned the ball";
    float drift = 0;
    for (const auto& [obj, local] : inBall) {
        drift = std::max(drift, glm::length(ball.InverseTransformPoint(obj->transform().Position()) - local));
    }
    EXPECT_LT(drift, 0.25f) << "the pile turned with the ball";
    ExpectRestsWithinThreeSeconds("a swipe");

    // Three picks and their merge take objects out of the pile; it falls in and rests again.
    ASSERT_TRUE(MergeATriple()) << Level()["tray"].dump();
    ExpectRestsWithinThreeSeconds("a merge");

    // An object that got out of the ball is thrown back in and the pile settles round it.
    DragableObject* any = nullptr;
    for (const Ref<DragableObject>& r : gm.DragableObjects()) {
        if (r && !gm.InTray(*r)) any = r.Get();
    }
    ASSERT_NE(any, nullptr);
    any->transform().SetPosition(ball.Position() + Vec3{0, gm.Radius() + 2, 0});
    gm.CheckAndRelocate();
    ExpectRestsWithinThreeSeconds("a relocation");
}

// Plain levels from the first to the largest piles (99 objects), and one of each special
// kind: eggs, letters, butterflies (levels 19 and 5 are an egg and a butterfly level too).
INSTANTIATE_TEST_SUITE_P(Levels, PileAtRest,
                         ::testing::Values(PileCase{1, "first"}, PileCase{5, "butterflies"}, PileCase{12, "plain"},
                                           PileCase{19, "eggs"}, PileCase{20, "letters"}, PileCase{30, "plain"},
                                           PileCase{9, "eggs"}, PileCase{14, "letters"}, PileCase{17, "butterflies"}),
                         [](const ::testing::TestParamInfo<PileCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "_" + info.param.what;
                         });

}  // namespace

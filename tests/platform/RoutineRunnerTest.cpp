/*
 * Runs coroutines on a live scene and checks the frame on which each step happens and what ends a
 * routine early. The coroutines write to one shared log that stamps each entry with the scene's
 * frame count. A test starts them on an owner object, ticks the scene in steps of 1/60 s and
 * compares the log. Waiting in game time, waiting in real time, and losing the owner are told
 * apart by which entries appear and which are missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RoutineRunner.h"
#include "platform/Scene.h"

using namespace pl;

namespace {

// Mark dereferences scene, so the pointer must be set before a routine starts; SetUp does it for
// every test here.
struct Steps {
    std::vector<std::string> log;
    Scene* scene = nullptr;
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(scene->Time().frameCount())); }
};

Routine FrameSteps(Steps* s) {
    s->Mark("first");
    co_await WaitFrame{};
    s->Mark("second");
    co_await WaitFrame{};
    s->Mark("third");
}

Routine GameWait(Steps* s, float seconds) {
    s->Mark("before");
    co_await WaitSeconds{seconds};
    s->Mark("after");
}

Routine RealWait(Steps* s, float seconds) {
    // Logs nothing before the wait, so its one entry is the resume itself.
    co_await WaitRealSeconds{seconds};
    s->Mark("real");
}

Routine Forever(Steps* s) {
    for (;;) {
        s->Mark("tick");
        co_await WaitFrame{};
    }
}

}  // namespace

class RoutineRunnerTest : public ::testing::Test {
protected:
    Scene scene;
    Steps steps;
    GameObject* owner = nullptr;
    void SetUp() override {
        steps.scene = &scene;
        owner = &scene.CreateObject("Owner");
    }
};

TEST_F(RoutineRunnerTest, FirstStepRunsInsideStartThenOnePerFrame) {
    const RoutineId id = scene.Routines().Start(*owner, FrameSteps(&steps));
    // Checked before any Tick: the entry at frame 0 shows that Start ran the body up to its first
    // co_await.
    EXPECT_EQ(steps.log, (std::vector<std::string>{"first@0"}));
    EXPECT_TRUE(scene.Routines().IsRunning(id));
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"first@0", "second@1", "third@2"}));
    EXPECT_FALSE(scene.Routines().IsRunning(id));
    EXPECT_EQ(scene.Routines().Count(), 0);
}

TEST_F(RoutineRunnerTest, GameTimeWaitStopsAtTimeScaleZeroRealTimeDoesNot) {
    scene.Routines().Start(*owner, GameWait(&steps, 0.5f));
    scene.Routines().Start(*owner, RealWait(&steps, 0.5f));
    scene.Time().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    // 0.5 s is 30 frames of 1/60 s. The game wait gained nothing in 60 frames at scale 0.
    EXPECT_EQ(steps.log, (std::vector<std::string>{"before@0", "real@30"}));
    scene.Time().SetTimeScale(1);
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    // The 60 stopped frames count as frames but not as game time, so the wait ends 30 frames
    // later: 60 + 30 = 90.
    EXPECT_EQ(steps.log.back(), "after@90");
}

TEST_F(RoutineRunnerTest, WaitResumesOnTheFirstFrameAtOrPastTheTime) {
    // 0.3 s at 1/60 s frames: the 18th frame reaches it (floating error must not cost a frame).
    scene.Routines().Start(*owner, GameWait(&steps, 0.3f));
    for (int i = 0; i < 18; ++i) scene.Tick(1.0f / 60);
    ASSERT_EQ(steps.log.size(), 2u);
    EXPECT_EQ(steps.log[1], "after@18");
}

TEST_F(RoutineRunnerTest, StopsWithItsOwner) {
    scene.Routines().Start(*owner, Forever(&steps));
    GameObject& other = scene.CreateObject("Other");
    scene.Routines().Start(other, Forever(&steps));
    scene.Tick(1.0f / 60);
    // Two routines, each with one tick inside Start and one from the single frame: 2 + 2 = 4.
    EXPECT_EQ(steps.log.size(), 4u);
    scene.Destroy(*owner);
    other.SetActive(false);
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(steps.log.size(), 4u) << "destroyed and deactivated owners stop their routines";
    EXPECT_EQ(scene.Routines().Count(), 0);
}

TEST_F(RoutineRunnerTest, StopAllOfOneOwnerLeavesOthers) {
    GameObject& other = scene.CreateObject("Other");
    scene.Routines().Start(*owner, Forever(&steps));
    scene.Routines().Start(*owner, Forever(&steps));
    scene.Routines().Start(other, Forever(&steps));
    scene.Routines().StopAll(*owner);
    EXPECT_EQ(scene.Routines().Count(), 1);
    // The three Start calls have already logged a tick each; clearing leaves just what the next
    // frame adds.
    steps.log.clear();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(steps.log.size(), 1u);
}

TEST_F(RoutineRunnerTest, InactiveOwnerRefusesToStart) {
    owner->SetActive(false);
    // Must exist before Start, or the warning would be logged with nobody listening.
    LogCapture capture(scene.GetLog());
    const RoutineId id = scene.Routines().Start(*owner, FrameSteps(&steps));
    EXPECT_FALSE(id);
    // The body did not even reach its first Mark, which a started routine does inside Start.
    EXPECT_TRUE(steps.log.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

// The timing demo: a step routine, a tween and a delayed call write what they did into
// three labels, and a driver script reads the labels at exact frames. It shows, through
// the same protocol a tester uses, that each runs on the frame its rules say:
//   - the routine's first step runs inside the call that starts it (frame 1, in Start),
//     its second one frame later, its third once 0.5 s of game time has passed;
//   - a tween created in frame 1 first advances in frame 2 and reaches its end value 1 s
//     of game time later, at frame 61;
//   - a real-time delayed call of 0.25 s fires at frame 16.
#include <gtest/gtest.h>

#include <string>

#include "app/Driver.h"
#include "app/ScriptRunner.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"
#include "platform/UiText.h"
#include "support/UiTestTree.h"

using namespace pl;
using namespace pl::test;

namespace {

class TimingDemo : public Component {
public:
    UiText* routine = nullptr;
    UiText* tween = nullptr;
    UiText* delayed = nullptr;

protected:
    void Start() override {
        StartRoutine(Steps());
        scene().Tweens().Value(TweenDef{.duration = 1.0f, .ease = Ease::Linear, .target = gameObject().Id()}, 0.0f,
                               10.0f, [this](const float& v) { tween->text = std::to_string(int(v + 0.001f)); });
        scene().Tweens().DelayedCall(0.25f, [this] { delayed->text = Stamp("fired"); }, /*realTime=*/true);
    }

private:
    std::string Stamp(const std::string& what) const {
        return what + " @" + std::to_string(scene().Time().frameCount());
    }

    Routine Steps() {
        routine->text = Stamp("step 1");
        co_await WaitFrame{};
        routine->text = Stamp("step 2");
        co_await WaitSeconds{0.5f};
        routine->text = Stamp("step 3");
    }
};

}  // namespace

TEST(TimingDemo, RoutineTweenAndDelayedCallActAtTheirFrames) {
    Scene scene(SceneDef{.screenSize = {1080, 1920}});
    GameObject& canvas = MakeCanvas(scene, "Demo");
    auto label = [&](const char* name, float y) -> UiText& {
        UiText& t = MakeRect(canvas, name, {.position = {0, y}, .size = {800, 100}}).AddComponent<UiText>();
        t.text = "-";
        return t;
    };
    TimingDemo& demo = canvas.AddComponent<TimingDemo>();
    demo.routine = &label("Routine", 200);
    demo.tween = &label("Tween", 0);
    demo.delayed = &label("Delayed", -200);

    Driver driver(scene);
    const ScriptResult r = RunScriptFile(driver, PL_TEST_DIR "/app/scripts/timing_demo.jsonl");
    EXPECT_TRUE(r.Passed()) << r.Report();
}

/*
 * Drives the tween service through its public calls and checks values, write counts, callback
 * counts and handle states after each hand-stepped frame. A tween reads its property through a
 * getter, writes it through a setter and moves on only when the scene ticks, so a test can say
 * exactly what each frame must do. Later tests have callbacks, destroyed targets and even
 * destructors call back into the service while it is working. Table-driven tests build a new scene
 * per case, so cases share no clock and no tweens. Handles stay usable as questions after their
 * tween has ended: they simply report false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace pl;
using pl::test::Prop;
using pl::test::TweenFixture;

// Only names the suite; scene, service and frame stepping come from the fixture.
class TweenServiceTest : public TweenFixture {};

namespace {

// Makes one tween from its first Update, i.e. in the middle of a frame.
struct StartsTweenInUpdate : Component {
    // Not owned. Update uses it unchecked, so the test sets it right after adding the component
    // and before the first frame.
    Prop* prop = nullptr;
    bool made = false;
    void Update() override {
        // Update runs every frame; without this latch each frame would start another tween on the
        // same property.
        if (made) return;
        made = true;
        scene().Tweens().To(TweenDef{.duration = 1, .ease = Ease::Linear}, prop->Get(), prop->Set(), 10.0f);
    }
};

// Rotation angle in [0, 180], precise near zero (acos of w is not).
float AngleDegrees(const Quat& q) {
    // The absolute value of w folds q and -q, which are the same rotation, into one angle. A half
    // turn has w = 0 and a vector part of length 1: atan2 gives 90 degrees, doubled to 180.
    const Quat n = glm::normalize(q);
    return glm::degrees(2 * std::atan2(glm::length(Vec3{n.x, n.y, n.z}), std::fabs(n.w)));
}

}  // namespace

// --- Timing ----------------------------------------------------------------------------

TEST_F(TweenServiceTest, FirstAdvanceComesWithTheNextTweenPass) {
    Prop between;
    Linear(between, 10, {.duration = 1});
    EXPECT_EQ(between.writes, 0) << "creating a tween writes nothing";
    Frames(1);
    // One frame of 0.1 s out of 1 s is a tenth of the way from 0 to 10.
    EXPECT_NEAR(between.value, 1, 1e-5) << "made between frames: advanced by the next Tick";

    // Made during a frame by a component: nothing in that frame, one step in the next.
    Prop during;
    GameObject& go = scene.CreateObject("maker");
    // The property is linked before the first Tick, so the component's first Update finds it.
    go.AddComponent<StartsTweenInUpdate>().prop = &during;
    Frames(1);
    EXPECT_EQ(during.writes, 0);
    Frames(1);
    EXPECT_NEAR(during.value, 1, 1e-5);

    // Made by a tween callback during the tween pass: the same rule.
    Prop chained;
    Prop first;
    // Lasts exactly one frame, so its completion callback, and with it the new tween, falls inside
    // the first tween pass.
    Linear(first, 1, {.duration = 0.1f, .onComplete = [&] { Linear(chained, 10, {.duration = 1}); }});
    Frames(1);
    EXPECT_FLOAT_EQ(first.value, 1);
    // A pass must not advance tweens that were added while it was running.
    EXPECT_EQ(chained.writes, 0);
    Frames(1);
    EXPECT_NEAR(chained.value, 1, 1e-5);
}

TEST_F(TweenServiceTest, FromValueIsReadWhenTheDelayIsOver) {
    Prop p;
    p.value = 5;
    // The property holds 5 here, but that value must not be stored as the start yet.
    Linear(p, 15, {.duration = 1, .delay = 0.3f});
    Frames(2);
    EXPECT_EQ(p.writes, 0) << "nothing is written during the delay";
    p.value = 7;  // changed by other code before the tween starts
    // The third frame uses up the delay exactly, so the tween starts with no time left over and
    // writes its start value unchanged.
    Frames(1);
    EXPECT_EQ(p.writes, 1);
    EXPECT_NEAR(p.value, 7, 1e-5) << "starts from the value it finds, not the one at creation";
    Frames(5);
    // The distance is now 15 - 7 = 8, and five frames cover half of it, which gives 11.
    EXPECT_NEAR(p.value, 7 + 8 * 0.5f, 1e-4);
}

TEST_F(TweenServiceTest, ATweenThatNamesNoEaseUsesOutQuad) {
    Prop p;
    tweens.To(TweenDef{.duration = 1}, p.Get(), p.Set(), 10.0f);
    Frames(5);
    // OutQuad is 1 - (1 - t)^2: at t = 0.5 that is 0.75, so 7.5, where a linear tween would show
    // 5.
    EXPECT_NEAR(p.value, 10 * (1 - 0.5f * 0.5f), 1e-4);
}

TEST_F(TweenServiceTest, ACustomCurveReplacesTheEase) {
    Prop p;
    auto curve = std::make_shared<AnimationCurve>(AnimationCurve::EaseInOut(0, 0, 1, 1));
    // Names an ease as well, to prove that the curve wins: Linear would give 2 after two frames,
    // the curve gives 1.04.
    tweens.To(TweenDef{.duration = 1, .ease = Ease::Linear, .curve = curve}, p.Get(), p.Set(), 10.0f);
    Frames(2);
    EXPECT_NEAR(p.value, 10 * (3 * 0.04f - 2 * 0.008f), 1e-4);  // smoothstep(0.2)
}

TEST_F(TweenServiceTest, LoopsRestartYoyoAndCounts) {
    // 0 -> 10 in frames of 0.1 s. On a loop boundary the next loop has begun, so a Restart
    // shows its start value there, also where the frames' sum rounds a hair short of it.
    struct Case {
        const char* name;
        float duration;
        int loops;
        LoopType type;
        std::vector<float> values;  // after frames 1, 2, ...
        int completeFrame;          // 0: not within the frames listed
    };
    const Case cases[] = {
        {"once", 0.4f, 1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 10}, 4},
        {"restart x2", 0.4f, 2, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10, 10}, 8},
        // Three frames of 0.1f sum to a little less than 0.3f.
        {"restart x2, short sum", 0.3f, 2, LoopType::Restart, {3.333333f, 6.666667f, 0, 3.333333f, 6.666667f, 10}, 6},
        {"yoyo x2", 0.4f, 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, 8},
        {"yoyo x3", 0.4f, 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 10}, 12},
        {"endless restart", 0.4f, -1, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0}, 0},
        {"endless yoyo", 0.4f, -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        Prop p;
        // Zero means not completed yet; frames are counted from 1, so the two cannot be confused.
        int completedAt = 0;
        int frame = 0;
        const TweenId id = s.Tweens().To(TweenDef{.duration = c.duration,
                                                  .ease = Ease::Linear,
                                                  .loops = c.loops,
                                                  .loopType = c.type,
                                                  .onComplete = [&] {
                                                      // Checked before the assignment, so a second
                                                      // completion is reported even when it comes in the
                                                      // same frame.
                                                      EXPECT_EQ(completedAt, 0) << c.name << ": completed twice";
                                                      completedAt = frame;
                                                  }},
                                         p.Get(), p.Set(), 10.0f);
        for (float expected : c.values) {
            // Counted up before the Tick, because the completion callback reads the number while
            // the Tick runs.
            ++frame;
            s.Tick(0.1f);
            EXPECT_NEAR(p.value, expected, 1e-4) << c.name << " at frame " << frame;
        }
        EXPECT_EQ(completedAt, c.completeFrame) << c.name;
        // A completeFrame of 0 marks the endless cases, the only ones whose handle must still be
        // active at the end.
        EXPECT_EQ(s.Tweens().IsActive(id), c.completeFrame == 0) << c.name;
    }
}

TEST_F(TweenServiceTest, StateDependsOnTimeNotOnFrameRate) {
    // Delay, a yoyo and a loop boundary inside the span; 0.9 s is 0.05 into the third loop.
    const auto run = [](float dt, int frames) {
        Scene s;
        Prop p;
        // Of the 0.9 s the delay takes 0.15 and two passes of 0.35 take 0.7, so 0.05 s of the
        // third pass remain. That pass runs forwards again, from 0 towards 10.
        s.Tweens().To(TweenDef{.duration = 0.35f, .delay = 0.15f, .ease = Ease::InOutSine, .loops = 3,
                               .loopType = LoopType::Yoyo},
                      p.Get(), p.Set(), 10.0f);
        for (int i = 0; i < frames; ++i) s.Tick(dt);
        return p.value;
    };
    // InOutSine is -(cos(pi x) - 1) / 2, here at x = 0.05 / 0.35, which gives about 0.495.
    const float expected = 10 * float(-(std::cos(3.14159265358979 * (0.05 / 0.35)) - 1) / 2);
    // Each pair of frame length and count makes 0.9 s.
    EXPECT_NEAR(run(0.05f, 18), expected, 1e-4);
    EXPECT_NEAR(run(0.1f, 9), expected, 1e-4);
    EXPECT_NEAR(run(0.15f, 6), expected, 1e-4);
    // These frames end neither with the delay nor with a loop: the first one has 0.075 s left
    // after the delay. Time left over has to be carried on, or long frames would lag behind short
    // ones.
    EXPECT_NEAR(run(0.225f, 4), expected, 1e-4);
}

TEST_F(TweenServiceTest, RealTimeRunsWhileGameTimeIsStopped) {
    Prop game;
    Prop real;
    Linear(game, 10, {.duration = 1});
    Linear(real, 10, {.duration = 1, .realTime = true});
    int gameCalls = 0;
    int realCalls = 0;
    // Created with no delay in game time, the twin of the next call, which runs in real time.
    tweens.DelayedCall(0, [&] { ++gameCalls; });
    tweens.DelayedCall(0, [&] { ++realCalls; }, true);

    // Game time now advances by zero per frame while Tick still gets 0.1 s.
    scene.Time().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(game.writes, 0) << "a stopped clock does not even start a game-time tween";
    EXPECT_EQ(gameCalls, 0) << "a game-time call of 0 s waits for the clock to run";
    // Three real frames of 0.1 s have passed, whatever the time scale.
    EXPECT_NEAR(real.value, 3, 1e-4);
    EXPECT_EQ(realCalls, 1);

    // From here a frame is 0.05 s of game time and still 0.1 s of real time, so the real tween
    // goes from 3 to 5 while the game tween starts out.
    scene.Time().SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(game.value, 1, 1e-4) << "half speed: two frames of 0.1 s move it 0.1 s";
    EXPECT_EQ(gameCalls, 1);
    EXPECT_NEAR(real.value, 5, 1e-4);
}

TEST_F(TweenServiceTest, CallbacksFireWhilePlayingAndCompleteFiresOnceOnTime) {
    Prop p;
    int updates = 0;
    int completes = 0;
    int completedAtFrame = 0;
    int frame = 0;
    Linear(p, 1, {.duration = 0.3f, .delay = 0.2f, .onUpdate = [&] { ++updates; }, .onComplete = [&] {
                      ++completes;
                      completedAtFrame = frame;
                  }});
    // Loops over the variable the callback captured, so the callback sees the current frame.
    // Frames 6 to 8 are there to catch a late or repeated call.
    for (frame = 1; frame <= 8; ++frame) scene.Tick(0.1f);
    // Frame 2 starts it (the start value is written), frames 3 to 5 move it.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(completedAtFrame, 5);
    EXPECT_FLOAT_EQ(p.value, 1);
}

// --- Completing, killing, pausing --------------------------------------------------------

TEST_F(TweenServiceTest, CompleteJumpsToTheEndAndFiresOnce) {
    // The frames before the call decide which phase the tween is in when it is completed: delay,
    // first pass or a later loop.
    struct Case {
        const char* name;
        TweenDef def;
        int framesBefore;
        bool pauseFirst;
        float start;
        // Where Complete must leave the value, which depends on the loop type and the phase and is
        // not always the tween's end value.
        float expected;
    };
    const Case cases[] = {
        {"midway", {.duration = 1}, 3, false, 0, 10},
        {"paused", {.duration = 1}, 3, true, 0, 10},
        {"still in its delay, relative", {.duration = 1, .delay = 5, .relative = true}, 2, false, 5, 15},
        {"finite yoyo ends on its start", {.duration = 0.4f, .loops = 2, .loopType = LoopType::Yoyo}, 1, false, 0, 0},
        {"endless restart: end of its loop", {.duration = 0.4f, .loops = -1}, 6, false, 0, 10},
        {"endless yoyo going back: end of that pass", {.duration = 0.4f, .loops = -1, .loopType = LoopType::Yoyo},
         6, false, 0, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        Prop p;
        // Set before the tween exists. In the relative case the tween is completed inside its
        // delay, so Complete itself must read this 5 and add 10 to reach 15.
        p.value = c.start;
        int completes = 0;
        // A copy, since the table is const and each run adds a callback bound to its own counter.
        TweenDef def = c.def;
        def.ease = Ease::Linear;
        def.onComplete = [&] { ++completes; };
        const TweenId id = s.Tweens().To(std::move(def), p.Get(), p.Set(), 10.0f);
        // Six frames are 0.6 s, which is 0.2 s into the second loop of 0.4 s. A Restart is then
        // heading for 10, a Yoyo is on its way back to 0.
        for (int i = 0; i < c.framesBefore; ++i) s.Tick(0.1f);
        if (c.pauseFirst) s.Tweens().Pause(id);
        EXPECT_TRUE(s.Tweens().Complete(id)) << c.name;
        EXPECT_NEAR(p.value, c.expected, 1e-5) << c.name;
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_FALSE(s.Tweens().IsActive(id)) << c.name;
        EXPECT_FALSE(s.Tweens().Complete(id)) << c.name << ": a second complete is refused";
        // Compares write counts and not values, so writing the same end value again would also be
        // caught.
        const int writes = p.writes;
        for (int i = 0; i < 10; ++i) s.Tick(0.1f);
        EXPECT_EQ(p.writes, writes) << c.name << ": nothing runs after completion";
        EXPECT_EQ(completes, 1) << c.name;
    }
}

TEST_F(TweenServiceTest, KillStopsWithoutCompletion) {
    Prop p;
    int completes = 0;
    const TweenId id = Linear(p, 10, {.duration = 1, .onComplete = [&] { ++completes; }});
    Frames(3);
    EXPECT_TRUE(tweens.Kill(id));
    // The value after three frames, so about 3; any further advance would change it.
    const float frozen = p.value;
    Frames(10);
    EXPECT_FLOAT_EQ(p.value, frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tweens.IsActive(id));
    // The handle is spent after the first Kill, and the other calls on it must refuse in the same
    // way.
    EXPECT_FALSE(tweens.Kill(id));
    EXPECT_FALSE(tweens.Complete(id));
    EXPECT_FALSE(tweens.Pause(id));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenServiceTest, PauseHoldsAndPlayGoesOnFromThere) {
    Prop p;
    const TweenId id = Linear(p, 10, {.duration = 1, .delay = 0.1f});
    Frames(3);
    // The first of the three frames goes to the delay, the other two move the value to 2.
    EXPECT_NEAR(p.value, 2, 1e-4);
    EXPECT_TRUE(tweens.Pause(id));
    // Paused is a state of a living tween: active, but not playing.
    EXPECT_TRUE(tweens.IsActive(id));
    EXPECT_FALSE(tweens.IsPlaying(id));
    const int writes = p.writes;
    Frames(5);
    EXPECT_EQ(p.writes, writes);
    EXPECT_TRUE(tweens.Play(id));
    EXPECT_TRUE(tweens.IsPlaying(id));
    // Five paused frames must not be made up for: one frame adds 1, not 6.
    Frames(1);
    EXPECT_NEAR(p.value, 3, 1e-4) << "no time passed while paused";
}

TEST_F(TweenServiceTest, GroupsByIdAndByTarget) {
    // a: id "ComboBar", target obj; b: id "ComboBar"; c: id "Other", target obj.
    struct Case {
        const char* name;
        // Gets both the service and the target, so one table can hold calls by id and by object;
        // the result is the number of tweens affected.
        std::function<int(TweenService&, ObjectId)> op;
        int count;
        bool moved[3];      // whether each tween moved in the frame after the op
        // Left as {} where nothing completes, which sets all three to false.
        bool completed[3];  // whether each is at its end right after the op
    };
    const Case cases[] = {
        {"kill id", [](TweenService& t, ObjectId) { return t.Kill("ComboBar"); }, 2, {false, false, true}, {}},
        {"kill target", [](TweenService& t, ObjectId o) { return t.Kill(o); }, 2, {false, true, false}, {}},
        {"pause id", [](TweenService& t, ObjectId) { return t.Pause("ComboBar"); }, 2, {false, false, true}, {}},
        {"pause target", [](TweenService& t, ObjectId o) { return t.Pause(o); }, 2, {false, true, false}, {}},
        {"complete id", [](TweenService& t, ObjectId) { return t.Complete("ComboBar"); }, 2, {false, false, true},
         {true, true, false}},
        {"complete target", [](TweenService& t, ObjectId o) { return t.Complete(o); }, 2, {false, true, false},
         {true, false, true}},
        {"unknown id", [](TweenService& t, ObjectId) { return t.Kill("Nope"); }, 0, {true, true, true}, {}},
        {"kill all", [](TweenService& t, ObjectId) { return t.KillAll(); }, 3, {false, false, false}, {}},
    };
    for (const Case& c : cases) {
        Scene s;
        TweenService& t = s.Tweens();
        const ObjectId obj = s.CreateObject("obj").Id();
        Prop p[3];
        const TweenDef defs[3] = {{.duration = 1, .target = obj, .id = "ComboBar"},
                                  {.duration = 1, .id = "ComboBar"},
                                  {.duration = 1, .target = obj, .id = "Other"}};
        for (int i = 0; i < 3; ++i) t.To(defs[i], p[i].Get(), p[i].Set(), 10.0f);
        // Gets all three tweens off their start, to 1, so a later standstill comes from the call
        // and not from a tween that had not begun.
        s.Tick(0.1f);
        EXPECT_EQ(c.op(t, obj), c.count) << c.name;
        float before[3];
        for (int i = 0; i < 3; ++i) {
            before[i] = p[i].value;
            // An exact comparison is meant: only a completed tween can be at 10 after one of its
            // ten frames.
            EXPECT_EQ(p[i].value == 10.0f, c.completed[i]) << c.name << " tween " << i;
        }
        s.Tick(0.1f);
        // A completed tween counts as not moved, since it rests on its end value.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i].value != before[i], c.moved[i]) << c.name << " tween " << i;
    }
}

TEST_F(TweenServiceTest, PlayByIdResumesTheGroup) {
    Prop a;
    Prop b;
    Linear(a, 10, {.duration = 1, .id = "ComboBar"});
    Linear(b, 10, {.duration = 1, .id = "ComboBar"});
    Frames(1);
    EXPECT_EQ(tweens.Pause("ComboBar"), 2);
    // A paused group still counts as tweening.
    EXPECT_TRUE(tweens.IsTweening("ComboBar"));
    Frames(3);
    EXPECT_EQ(tweens.Play("ComboBar"), 2);
    Frames(1);
    // One frame before the pause and one after it; the three in between add nothing.
    EXPECT_NEAR(a.value, 2, 1e-4);
    EXPECT_NEAR(b.value, 2, 1e-4);
}

TEST_F(TweenServiceTest, GroupCallsSkipTweensTheirCallbacksCreate) {
    Prop a;
    Prop b;
    int completes = 0;
    Linear(a, 1, {.duration = 1, .id = "Group", .onComplete = [&] {
                      ++completes;
                      Linear(b, 1, {.duration = 1, .id = "Group", .onComplete = [&] { ++completes; }});
                  }});
    // The callback adds a second tween with the same id while the group is being completed. A call
    // that kept looking for matches would complete that one too and return 2.
    EXPECT_EQ(tweens.Complete("Group"), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tweens.IsTweening("Group")) << "the tween made by the completion callback runs on";
}

// --- Targets -----------------------------------------------------------------------------

TEST_F(TweenServiceTest, ATweenOfADestroyedTargetIsDroppedSilently) {
    GameObject& go = scene.CreateObject("target");
    const ObjectId obj = go.Id();
    Prop p;
    int completes = 0;
    int updates = 0;
    const TweenId id = Linear(p, 10, {.duration = 1, .target = obj, .onUpdate = [&] { ++updates; },
                                      .onComplete = [&] { ++completes; }});
    // Names no target in its definition: a transform tween is tied to the object that owns the
    // transform.
    const TweenId move = tweens.MoveLocal(TweenDef{.duration = 1}, go.transform(), Vec3{1, 2, 3});
    Frames(2);
    // Without this the checks after the destruction could pass merely because nothing was running.
    ASSERT_TRUE(tweens.IsTweening(obj));
    const int writes = p.writes;
    const int updatesBefore = updates;

    // No frame has passed yet when the next checks run, so the handle must look at its target and
    // not wait for a pass to clean up.
    scene.Destroy(go);
    EXPECT_FALSE(tweens.IsActive(id)) << "the handle reads inactive at once";
    EXPECT_FALSE(tweens.IsTweening(obj));
    Frames(15);  // the object's memory is freed at the end of the first of these frames
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    // Asking for it afterwards is safe and does nothing.
    EXPECT_FALSE(tweens.Kill(id));
    EXPECT_FALSE(tweens.Complete(id));
    // By now the object is gone, and finishing this move would write to a transform that no longer
    // exists.
    EXPECT_FALSE(tweens.Complete(move));
    // Looking up by the object's id finds nothing, which is a count of 0 and not an error.
    EXPECT_EQ(tweens.Kill(obj), 0);
    EXPECT_EQ(tweens.Complete(obj), 0);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenServiceTest, CompletingRightAfterTheTargetDiedTouchesNothing) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.transform());
    Prop p;
    int completes = 0;
    const ObjectId obj = child.Id();
    // Three tweens on one target, one for each way of completing used below: by handle, by id and
    // by target.
    const TweenId id = Linear(p, 10, {.duration = 1, .target = obj, .onComplete = [&] { ++completes; }});
    Linear(p, 10, {.duration = 1, .target = obj, .id = "Group", .onComplete = [&] { ++completes; }});
    Linear(p, 10, {.duration = 1, .target = obj, .onComplete = [&] { ++completes; }});
    Frames(1);
    const int writes = p.writes;
    // No Tick follows, so the service has had no pass in which to drop the tweens, and each call
    // must notice the dead target itself.
    scene.Destroy(parent);  // takes the child along
    EXPECT_FALSE(tweens.Complete(id));
    EXPECT_EQ(tweens.Complete("Group"), 0);
    EXPECT_EQ(tweens.Complete(obj), 0);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenServiceTest, ATargetDestroyedEarlierInTheSamePassIsNotTouched) {
    GameObject& go = scene.CreateObject("target");
    Prop killer;
    Prop victim;
    Linear(killer, 1, {.duration = 1, .onUpdate = [&] {
                           // The second write comes in the second frame, so the victim has one
                           // normal frame first.
                           if (killer.writes == 2) scene.Destroy(go);
                       }});
    // Created after the killer, so its turn in the pass comes later.
    Linear(victim, 10, {.duration = 1, .target = go.Id()});
    Frames(1);
    EXPECT_EQ(victim.writes, 1);
    Frames(1);  // the killer runs first in the pass and destroys the victim's target
    // The target is checked when the tween's turn comes; a check made once at the start of the
    // pass would let this second write through.
    EXPECT_EQ(victim.writes, 1);
}

// --- Callbacks changing the service --------------------------------------------------------

TEST_F(TweenServiceTest, CallbacksMayKillOrCompleteTheirOwnTween) {
    Prop p;
    int completes = 0;
    // Declared before the tween so that the callback can capture it by reference; it is filled in
    // before the first frame runs the callback.
    TweenId self;
    self = Linear(p, 10, {.duration = 1, .onUpdate = [&] {
                              // The setter runs before onUpdate, so this is the second frame and
                              // its value has already been written.
                              if (p.writes == 2) {
                                  EXPECT_TRUE(tweens.Kill(self));
                              }
                          },
                          .onComplete = [&] { ++completes; }});
    Frames(5);
    EXPECT_EQ(p.writes, 2);
    EXPECT_EQ(completes, 0);

    Prop q;
    TweenId other;
    // Ends on its second frame; the third frame in this block shows that the refused calls left
    // nothing behind.
    other = Linear(q, 10, {.duration = 0.2f, .onComplete = [&] {
                               ++completes;
                               EXPECT_FALSE(tweens.IsActive(other)) << "already ended in its completion";
                               EXPECT_FALSE(tweens.Complete(other));
                               EXPECT_FALSE(tweens.Kill(other));
                           }});
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(q.value, 10);

    Prop r;
    TweenId third;
    // Completes itself on the first update, when the value is only at 1 of 10. The pass then has
    // to notice that the tween is over and not go on with it.
    third = Linear(r, 10, {.duration = 1, .onUpdate = [&] { tweens.Complete(third); },
                           .onComplete = [&] { ++completes; }});
    Frames(2);
    // The counter is shared: one completion came from the tween before, one from this.
    EXPECT_EQ(completes, 2) << "completed from its own update: one completion";
    EXPECT_FLOAT_EQ(r.value, 10);
}

TEST_F(TweenServiceTest, ACallbackKillingALaterTweenStopsItInTheSamePass) {
    Prop a;
    Prop b;
    TweenId later;
    // Captures the handle by reference, as it is assigned only on the next line.
    Linear(a, 1, {.duration = 0.1f, .onComplete = [&] { tweens.Kill(later); }});
    later = Linear(b, 10, {.duration = 1});
    Frames(3);
    // Not even the start value was written, although the tween was alive when the pass began.
    EXPECT_EQ(b.writes, 0);

    Prop c;
    Prop d;
    // Empties the whole service while its pass is still walking through the tweens.
    Linear(c, 1, {.duration = 0.1f, .onComplete = [&] { tweens.KillAll(); }});
    Linear(d, 10, {.duration = 1});
    Frames(2);
    EXPECT_EQ(d.writes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Something a callback owns, whose destructor calls back into the service (a handle-owning
// helper that cleans up after itself).
struct CallsBackWhenDestroyed {
    // Not owned: the service must still take calls when the destructor runs, even if it is itself
    // being torn down.
    TweenService* tweens;
    TweenId other;
    int* destroyed;
    ~CallsBackWhenDestroyed() {
        // For a default handle this finds nothing and changes nothing.
        tweens->Kill(other);
        // Adds an entry at the very moment another is being removed, so the service must not hold
        // on to positions in its storage while it destroys a callback.
        tweens->DelayedCall(1, [] {});
        ++*destroyed;
    }
};

TEST_F(TweenServiceTest, WhatCallbacksOwnMayCallBackWhenItIsDestroyed) {
    int destroyed = 0;
    Prop p;
    const TweenId other = Linear(p, 10, {.duration = 1});
    // Built in place by make_shared: going through a temporary would run the destructor early and
    // count it too.
    auto owned = std::make_shared<CallsBackWhenDestroyed>(&tweens, other, &destroyed);
    const TweenId holder = tweens.DelayedCall(5, [owned] {});
    // Leaves the copy inside the callback as the only owner, so the destructor runs when the
    // service lets go of that callback.
    owned.reset();
    EXPECT_TRUE(tweens.Kill(holder));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(tweens.IsActive(other));
    // The holder was killed directly and the first tween by the destructor, so only the new call
    // is left.
    EXPECT_EQ(tweens.ActiveCount(), 1) << "the delayed call made by the destructor";

    // The same while the whole service goes away with its scene.
    {
        Scene s;
        // There is no other tween to kill in this scene, hence the empty handle.
        auto last = std::make_shared<CallsBackWhenDestroyed>(&s.Tweens(), TweenId{}, &destroyed);
        s.Tweens().DelayedCall(5, [last] {});
        // Again the callback is the last owner, and now the end of the scope destroys it along
        // with the scene.
        last.reset();
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(TweenServiceTest, AnEndedHandleStaysInvalidWhenItsSlotIsReused) {
    Prop a;
    Prop b;
    const TweenId old = Linear(a, 10, {.duration = 1});
    ASSERT_TRUE(tweens.Kill(old));
    const TweenId fresh = Linear(b, 10, {.duration = 1});
    // If the slot were not reused, the checks below would prove nothing. With equal indexes,
    // something else in the handle has to tell the two tweens apart.
    ASSERT_EQ(fresh.index, old.index) << "the freed slot is reused";
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(tweens.IsActive(old));
    EXPECT_FALSE(tweens.Kill(old));
    EXPECT_FALSE(tweens.Pause(old));
    EXPECT_TRUE(tweens.IsActive(fresh));
    Frames(1);
    EXPECT_NEAR(b.value, 1, 1e-4);
    // A default handle must not match whatever tween sits in a slot.
    EXPECT_FALSE(tweens.IsActive(TweenId{}));
}

// --- Value kinds -------------------------------------------------------------------------

TEST_F(TweenServiceTest, VectorColourAndRotationValues) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 2, 3};
    Color color{0, 0, 0, 1};
    // The identity rotation, so the angle of q is the angle turned so far.
    Quat q{1, 0, 0, 0};
    const TweenDef half{.duration = 1, .ease = Ease::Linear};
    tweens.To(half, [&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2{4, -2});
    TweenDef rel = half;
    // Makes the given (1, 1, 1) an offset: the end is (2, 3, 4).
    rel.relative = true;
    tweens.To(rel, [&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{1, 1, 1});
    tweens.To(half, [&] { return color; }, [&](const Color& c) { color = c; }, Color{1, 0.5f, 0, 0});
    tweens.To(half, [&] { return q; }, [&](const Quat& r) { q = r; }, EulerDegrees(0, 90, 0));
    Frames(5);
    // Halfway on each: x goes from 0 to 4, y from 0 to -2, and the colour's alpha falls from 1 to
    // 0.
    EXPECT_NEAR(v2.x, 2, 1e-4);
    EXPECT_NEAR(v2.y, -1, 1e-4);
    EXPECT_NEAR(v3.x, 1.5f, 1e-4);
    EXPECT_NEAR(v3.z, 3.5f, 1e-4);
    EXPECT_NEAR(color.r, 0.5f, 1e-4);
    EXPECT_NEAR(color.g, 0.25f, 1e-4);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    EXPECT_NEAR(AngleDegrees(q), 45, 1e-2);
    Frames(5);
    EXPECT_NEAR(v3.y, 3, 1e-4);
    // Multiplying by the inverse of the target leaves the rotation still missing. This also
    // accepts -q, which a comparison of components would reject.
    EXPECT_NEAR(AngleDegrees(q * glm::inverse(EulerDegrees(0, 90, 0))), 0, 1e-2);
}

TEST_F(TweenServiceTest, APlainValueHandsOutItsSteps) {
    // A fill from 2/5 to 3/5 with its percent, starting after 0.3 s.
    float fill = -1;
    // Outside the range 40 to 60, so a value that was never handed out cannot pass for a result.
    long percent = -1;
    // Both ends are given and there is no getter, so the start cannot come from a property.
    tweens.Value(TweenDef{.duration = 1, .delay = 0.3f, .ease = Ease::Linear}, 0.4f, 0.6f, [&](const float& v) {
        fill = v;
        percent = std::lround(100 * v);
    });
    // The third frame ends the delay and hands out the start value itself.
    Frames(3);
    EXPECT_FLOAT_EQ(fill, 0.4f);
    Frames(5);
    EXPECT_NEAR(fill, 0.5f, 1e-5);
    EXPECT_EQ(percent, 50);
    Frames(5);
    EXPECT_FLOAT_EQ(fill, 0.6f);
    EXPECT_EQ(percent, 60);
}

TEST_F(TweenServiceTest, FadeChangesOnlyTheAlpha) {
    Color c{0.2f, 0.4f, 0.6f, 1};
    // Gets a setter for the whole colour, so each step has to read the colour, replace the alpha
    // and write the rest back as found.
    tweens.Fade(TweenDef{.duration = 1, .ease = Ease::Linear}, [&] { return c; }, [&](const Color& v) { c = v; }, 0);
    Frames(2);
    // Writing back a colour remembered from the start would undo this change in the next frame.
    c.r = 0.9f;  // a tint changed while the fade runs is kept
    Frames(3);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
}

TEST_F(TweenServiceTest, EulerModeTurnsBeyondHalfACircle) {
    // (0, 360, 0) is the identity: the short way there does not turn at all, the Euler way
    // turns a full circle.
    Quat shortest{1, 0, 0, 0};
    Quat euler{1, 0, 0, 0};
    const TweenDef def{.duration = 1, .ease = Ease::Linear};
    // Names no mode and so takes the shortest way, in contrast to the next call.
    tweens.ToEuler(def, [&] { return shortest; }, [&](const Quat& q) { shortest = q; }, Vec3{0, 360, 0});
    tweens.ToEuler(def, [&] { return euler; }, [&](const Quat& q) { euler = q; }, Vec3{0, 360, 0}, RotateMode::Euler);
    Frames(5);
    EXPECT_NEAR(AngleDegrees(shortest), 0, 1e-2);
    EXPECT_NEAR(AngleDegrees(euler), 180, 1e-2);
    Frames(5);
    // The full circle ends on the identity, so only the check halfway can tell the two modes
    // apart.
    EXPECT_NEAR(AngleDegrees(euler), 0, 1e-2);
}

TEST_F(TweenServiceTest, TransformTweensTargetTheirObject) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& go = scene.CreateObject("child", &parent.transform());
    Transform& t = go.transform();
    const TweenDef def{.duration = 1, .ease = Ease::Linear};
    // A world target: the child starts at its parent's x = 10, so halfway is 15, while its local x
    // is only 5.
    tweens.Move(def, t, Vec3{20, 0, 0});
    tweens.Scale(def, t, 3.0f);
    tweens.RotateEuler(def, t, Vec3{0, 90, 0});
    Frames(5);
    EXPECT_NEAR(t.Position().x, 15, 1e-4) << "world position";
    EXPECT_NEAR(t.LocalScale().y, 2, 1e-4);
    EXPECT_NEAR(AngleDegrees(t.Rotation()), 45, 1e-2);
    EXPECT_TRUE(tweens.IsTweening(go.Id()));
    // The move, the scale and the rotation are all tied to the object without naming a target.
    EXPECT_EQ(tweens.Kill(go.Id()), 3);
    EXPECT_FALSE(tweens.IsTweening(go.Id()));

    // A local target: the local x goes from 5 back to 0, so in the world the child ends at its
    // parent's x = 10.
    tweens.MoveLocal(def, t, Vec3{0, 4, 0});
    tweens.RotateLocalEuler(def, t, Vec3{90, 0, 0}, RotateMode::Euler);
    // No frame has run since these two were made, so Complete has to read their start values
    // itself.
    EXPECT_EQ(tweens.Complete(go.Id()), 2);
    EXPECT_NEAR(t.LocalPosition().y, 4, 1e-5);
    EXPECT_NEAR(t.Position().x, 10, 1e-5);
    EXPECT_NEAR(t.LocalEulerAngles().x, 90, 1e-2);
}

TEST_F(TweenServiceTest, TextIsTypedCharacterByCharacter) {
    struct Case {
        const char* name;
        std::string start, end;
        float duration;
        // The expected label after each frame. The durations are chosen so that one frame is one
        // character: 5 characters in 0.5 s, or 6 in 0.6 s.
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"reveal", "", "Hello", 0.5f, {"H", "He", "Hel", "Hell", "Hello"}},
        {"erase is a backspace", "Hello", "", 0.5f, {"Hell", "Hel", "He", "H", ""}},
        {"types over a longer text", "abcdef", "XY", 0.6f, {"Xbcdef", "XYcdef", "XYcde", "XYcd", "XYc", "XY"}},
        {"whole UTF-8 characters", "", "h\xC3\xA9llo\xE2\x9C\x93", 0.6f,
         {"h", "h\xC3\xA9", "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9llo", "h\xC3\xA9llo\xE2\x9C\x93"}},
    };
    for (const Case& c : cases) {
        Scene s;
        std::string label = c.start;
        int writes = 0;
        // When the old text is the longer one, its length sets the number of steps: XY over abcdef
        // takes two replacing steps and then four that remove from the end.
        s.Tweens().Text(TweenDef{.duration = c.duration, .ease = Ease::Linear}, [&] { return label; },
                        [&](const std::string& v) {
                            label = v;
                            ++writes;
                        },
                        c.end);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            s.Tick(0.1f);
            // In the UTF-8 case two characters take two and three bytes; steps counted in bytes
            // would show half a character.
            EXPECT_EQ(label, c.frames[i]) << c.name << " at frame " << i + 1;
        }
        // Every frame here changes the label, so there must be one write for each.
        EXPECT_EQ(writes, int(c.frames.size())) << c.name;
    }
}

TEST_F(TweenServiceTest, TextIsWrittenOnlyWhenItChanges) {
    std::string label;
    int writes = 0;
    tweens.Text(TweenDef{.duration = 1, .ease = Ease::Linear}, [&] { return label; },
                [&](const std::string& v) {
                    label = v;
                    ++writes;
                },
                "abcd");
    // A frame is worth 0.4 of a character, so half of the ten frames leave the text as it was and
    // must not call the setter.
    Frames(10);
    EXPECT_EQ(label, "abcd");
    EXPECT_EQ(writes, 5) << "the empty start, then one write per character";
}

// --- Delayed calls -------------------------------------------------------------------------

TEST_F(TweenServiceTest, DelayedCallFiresOnceOnTheFrameItIsDue) {
    int calls = 0;
    int firedAt = 0;
    int frame = 0;
    // Reads the frame counter by reference when it fires, which gives the frame it fired in.
    tweens.DelayedCall(0.3f, [&] {
        ++calls;
        firedAt = frame;
    });
    int zeroCalls = 0;
    tweens.DelayedCall(0, [&] { ++zeroCalls; });
    EXPECT_EQ(zeroCalls, 0) << "never inside the call that makes it";
    for (frame = 1; frame <= 10; ++frame) scene.Tick(0.1f);
    EXPECT_EQ(calls, 1);
    // Three frames of 0.1f add up to slightly less than 0.3f, and the call must still not slip to
    // frame 4.
    EXPECT_EQ(firedAt, 3);
    EXPECT_EQ(zeroCalls, 1);
}

TEST_F(TweenServiceTest, DelayedCallsCancelByIdAndDieWithTheirTarget) {
    GameObject& go = scene.CreateObject("owner");
    int calls = 0;
    // Runs in real time and is found again by its id, as its handle is not kept.
    tweens.DelayedCall(DelayedCallDef{.seconds = 3, .realTime = true, .id = "ComboBarDelay"}, [&] { ++calls; });
    tweens.DelayedCall(DelayedCallDef{.seconds = 0.5f, .target = go.Id()}, [&] { ++calls; });
    // Adds 100 and not 1, so the total shows which of the three calls fired.
    const TweenId now = tweens.DelayedCall(10, [&] { calls += 100; });
    // Only 0.2 s pass, so none of the calls is due before it is cancelled, loses its target or is
    // completed.
    Frames(2);
    EXPECT_EQ(tweens.Kill("ComboBarDelay"), 1);
    scene.Destroy(go);
    EXPECT_TRUE(tweens.Complete(now));
    EXPECT_EQ(calls, 100) << "Complete fires the call at once";
    // Another 4 s, longer than both remaining delays, so a call that had survived would show in
    // the total.
    Frames(40);
    EXPECT_EQ(calls, 100);
}

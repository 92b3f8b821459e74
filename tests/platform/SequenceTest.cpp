/*
 * Checks sequences of tweens: where parts, intervals and callbacks land on the timeline, how loops
 * replay them, and what killing, completing or pausing does to a sequence and its parts. The first
 * tests record named events with the frame they happen on and compare the whole list. The later
 * ones sample the tweened values after a number of frames. The last test makes building mistakes
 * that must abort the process. A sequence is built completely before the first tick, since adding
 * to a playing one is such a mistake.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace pl;
using pl::test::Prop;
using pl::test::TweenFixture;

// Frames in these tests are 0.1 s long, so a part of 0.2 s takes two of them.
class SequenceTest : public TweenFixture {};

namespace {

// Records "name what@frame" for the parts and callbacks of a sequence.
struct Timeline {
    // The test sets frame before each tick; Note stamps events with it. Parts and callbacks
    // capture this object's address, so it must stay in place while the scene can still call them.
    TweenService& tweens;
    int frame = 0;
    std::vector<std::string> events;
    // Each Prop is allocated on its own because the tweens refer to it: growing the vector moves
    // the pointers, not the Props.
    std::vector<std::unique_ptr<Prop>> props;

    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(frame)); }
    // A linear part that notes its first write ("start") and its completion ("end").
    TweenId Part(const std::string& name, float duration, TweenDef def = {}) {
        props.push_back(std::make_unique<Prop>());
        Prop& p = *props.back();
        // Delay and loops from the caller's def survive; duration, ease and both callbacks are
        // overwritten here.
        def.duration = duration;
        def.ease = Ease::Linear;
        def.onUpdate = [this, name, &p] {
            // The write count keeps rising through a part's loops, so "start" is noted once and
            // not again on each pass.
            if (p.writes == 1) Note(name + " start");
        };
        def.onComplete = [this, name] { Note(name + " end"); };
        return tweens.To(std::move(def), p.Get(), p.Set(), 1.0f);
    }
    TweenCallback Call(const std::string& name) {
        return [this, name] { Note(name); };
    }
};

}  // namespace

TEST(SequenceTimeline, PlacesPartsIntervalsAndCallbacksOnExactFrames) {
    struct Case {
        const char* name;
        SequenceDef def;
        std::function<void(Sequence&, Timeline&)> build;
        std::vector<std::string> events;
    };
    // Ticks are 0.1 s, so a time of 0.3 s falls on frame 3. In "append", A ends there and B makes
    // its first write in the same frame, then ends at 0.3 + 0.2 = 0.5 s, frame 5. In "join ignores
    // intervals", B begins together with A at 0, and the interval still stretches the sequence to
    // 0.4 s. In the yoyo case passes last 0.2 s and the callback sits at 0.1 s: it fires at 0.1 s
    // and 0.5 s, but not at 0.3 s on the way back.
    const Case cases[] = {
        {"append", {}, [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.3f)).Append(t.Part("B", 0.2f)); },
         {"A start@1", "A end@3", "B start@3", "B end@5", "seq end@5"}},
        {"join", {}, [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.3f)).Join(t.Part("B", 0.2f)); },
         {"A start@1", "B start@1", "B end@2", "A end@3", "seq end@3"}},
        {"insert", {}, [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.3f)).Insert(0.1f, t.Part("B", 0.4f)); },
         {"A start@1", "B start@1", "A end@3", "B end@5", "seq end@5"}},
        {"interval then callback", {},
         [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.2f)).AppendInterval(0.3f).AppendCallback(t.Call("cb")); },
         {"A start@1", "A end@2", "cb@5", "seq end@5"}},
        {"inserted callbacks", {},
         [](Sequence& s, Timeline& t) {
             // 0.25 s lies between frames 2 and 3, so the callback waits for frame 3. The one at 0
             // fires on the first frame, after A's first write, although it was added last.
             s.Append(t.Part("A", 0.5f)).InsertCallback(0.25f, t.Call("cb")).InsertCallback(0, t.Call("cb0"));
         },
         {"A start@1", "cb0@1", "cb@3", "A end@5", "seq end@5"}},
        // Three frames of 0.1f sum to a hair less than 0.3f: still due on frame 3.
        {"callback due on a short sum", {},
         [](Sequence& s, Timeline& t) { s.AppendInterval(0.5f).InsertCallback(0.3f, t.Call("cb")); },
         {"cb@3", "seq end@5"}},
        {"prepend interval", {}, [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.2f)).PrependInterval(0.3f); },
         {"A start@3", "A end@5", "seq end@5"}},
        {"join ignores intervals", {},
         [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.2f)).AppendInterval(0.2f).Join(t.Part("B", 0.1f)); },
         {"A start@1", "B start@1", "B end@1", "A end@2", "seq end@4"}},
        {"a part keeps its delay and loops", {},
         [](Sequence& s, Timeline& t) {
             // The delay counts once and the loops twice: 0.1 + 2 * 0.2 = 0.5 s, which is where B
             // begins.
             s.Append(t.Part("A", 0.2f, {.delay = 0.1f, .loops = 2})).Append(t.Part("B", 0.1f));
         },
         {"A start@1", "A end@5", "B start@5", "B end@6", "seq end@6"}},
        {"sequence delay", {.delay = 0.2f}, [](Sequence& s, Timeline& t) { s.Append(t.Part("A", 0.1f)); },
         {"A start@2", "A end@3", "seq end@3"}},
        {"restart loops fire callbacks every pass", {.loops = 3},
         [](Sequence& s, Timeline& t) { s.AppendInterval(0.2f).AppendCallback(t.Call("cb")); },
         {"cb@2", "cb@4", "cb@6", "seq end@6"}},
        {"yoyo fires callbacks on forward passes", {.loops = 3, .loopType = LoopType::Yoyo},
         [](Sequence& s, Timeline& t) { s.AppendInterval(0.2f).InsertCallback(0.1f, t.Call("cb")); },
         {"cb@1", "cb@5", "seq end@6"}},
    };
    for (const Case& c : cases) {
        // A scene per case, so no tween or time carries over to the next.
        Scene scene;
        Timeline t{scene.Tweens()};
        // The table is const, so the completion callback goes into a copy.
        SequenceDef def = c.def;
        def.onComplete = [&t] { t.Note("seq end"); };
        Sequence s = scene.Tweens().CreateSequence(std::move(def));
        c.build(s, t);
        // The counter is the timeline's own frame, so events in a tick carry that tick's number.
        // Ten frames run past the longest case, which ends on frame 6, so a late or repeated event
        // would show up.
        for (t.frame = 1; t.frame <= 10; ++t.frame) scene.Tick(0.1f);
        EXPECT_EQ(t.events, c.events) << c.name;
    }
}

TEST(SequenceTimeline, ABigFrameReplaysEveryPassInOrder) {
    Scene scene;
    Timeline t{scene.Tweens()};
    Sequence s = scene.Tweens().CreateSequence(
        SequenceDef{.realTime = true, .loops = 2, .onComplete = [&t] { t.Note("seq end"); }});
    s.InsertCallback(0.1f, t.Call("a")).InsertCallback(0.2f, t.Call("b")).InsertCallback(0.3f, t.Call("c"));
    t.frame = 1;
    // A single tick longer than both 0.3 s passes together. Each callback must still fire once per
    // pass and in time order, with completion last.
    scene.Tick(1.0f);
    EXPECT_EQ(t.events, (std::vector<std::string>{"a@1", "b@1", "c@1", "a@1", "b@1", "c@1", "seq end@1"}));
}

TEST_F(SequenceTest, ALaterPartStartsFromWhereTheEarlierOneEnded) {
    Prop p;
    Sequence s = tweens.CreateSequence();
    s.Append(Linear(p, 10, {.duration = 0.2f})).Append(Linear(p, 20, {.duration = 0.2f}));
    Frames(3);
    // At 0.3 s the second part is halfway from 10 to 20. Had it taken its start value when it was
    // built, with p still 0, the result would be 10.
    EXPECT_NEAR(p.value, 15, 1e-4);
    Frames(1);
    EXPECT_FLOAT_EQ(p.value, 20);
    EXPECT_FALSE(tweens.IsActive(s));
}

TEST_F(SequenceTest, EndlessPulseReplaysTheSameValues) {
    // Scale to 0.9 in 0.4 s and back to 1 in 0.3 s, forever.
    Prop scale;
    scale.value = 1;
    const TweenId seq = tweens.CreateSequence(SequenceDef{.loops = -1})
                            .Append(Linear(scale, 0.9f, {.duration = 0.4f}))
                            .Append(Linear(scale, 1.0f, {.duration = 0.3f}));
    // Falling 0.1 over four frames is 0.025 a frame; rising back over three is about 0.0333. The
    // seventh frame closes the pass at exactly 1, which is also where the next one starts.
    const float expected[] = {0.975f, 0.95f, 0.925f, 0.9f, 0.9333333f, 0.9666667f, 1.0f, 0.975f};
    // Repeated passes would reveal values that drift from one loop to the next.
    for (int loop = 0; loop < 10; ++loop) {
        for (int i = 0; i < 7; ++i) {
            Frames(1);
            EXPECT_NEAR(scale.value, expected[i], 1e-4) << "loop " << loop << " frame " << i + 1;
        }
    }
    EXPECT_TRUE(tweens.IsActive(seq));
}

TEST_F(SequenceTest, RestartRewindsPartsThatHaveNotBegunYet) {
    // Fade in, slide right, fade out, wait: at the start of the second pass the slide must
    // be back on the left even though its part only begins 0.3 s in.
    Prop alpha;
    Prop x;
    x.value = -250;
    tweens.CreateSequence(SequenceDef{.loops = -1})
        .Append(Linear(alpha, 1, {.duration = 0.3f}))
        .Append(Linear(x, 250, {.duration = 1}))
        .Append(Linear(alpha, 0, {.duration = 0.3f}))
        .AppendInterval(3);
    // One pass lasts 0.3 + 1 + 0.3 + 3 = 4.6 s, so frame 46 is the boundary.
    Frames(46);
    EXPECT_FLOAT_EQ(x.value, -250) << "the boundary frame shows the start of the next pass";
    Frames(1);
    EXPECT_FLOAT_EQ(x.value, -250);
    // Frame 47 is 0.1 s into the second pass: a third of the fade, with the slide not begun.
    EXPECT_NEAR(alpha.value, 1.0f / 3, 1e-4);
    Frames(3);
    EXPECT_FLOAT_EQ(alpha.value, 1);
    // Frame 54 is 0.8 s into the pass. The slide began at 0.3 s and is 0.5 s along its 1 s, midway
    // between -250 and 250.
    Frames(4);
    EXPECT_NEAR(x.value, 0, 1e-3) << "halfway through the slide";
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Prop a;
    Prop b;
    int completes = 0;
    tweens.CreateSequence(SequenceDef{.loops = 2, .loopType = LoopType::Yoyo, .onComplete = [&] { ++completes; }})
        .Append(Linear(a, 1, {.duration = 0.2f}))
        .Append(Linear(b, 1, {.duration = 0.2f}));
    // Four frames forward: A rises in frames 1 and 2, B in 3 and 4. The way back mirrors them, so
    // B falls first, in frames 5 and 6, and A after it.
    const float expectA[] = {0.5f, 1, 1, 1, 1, 1, 0.5f, 0};
    const float expectB[] = {0, 0, 0.5f, 1, 0.5f, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        EXPECT_NEAR(a.value, expectA[i], 1e-4) << "frame " << i + 1;
        EXPECT_NEAR(b.value, expectB[i], 1e-4) << "frame " << i + 1;
    }
    // Completion belongs to the end of the last pass; the turning point must not count.
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsTheRest) {
    Prop p;
    int completes = 0;
    Sequence s = tweens.CreateSequence(SequenceDef{.onComplete = [&] { ++completes; }});
    // The callback needs the sequence's id, so it is taken before the parts are added.
    const TweenId seq = s;
    // The kill happens at 0.2 s, the very moment the next part is due, so that part must not write
    // even once.
    s.AppendInterval(0.2f).AppendCallback([&] { tweens.Kill(seq); }).Append(Linear(p, 10, {.duration = 0.3f}));
    Frames(10);
    EXPECT_EQ(p.writes, 0);
    // Killing is not completing: onComplete stays silent.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tweens.IsActive(seq));
}

TEST_F(SequenceTest, CompletingASequenceRunsItToTheEnd) {
    Prop a;
    Prop b;
    int calls = 0;
    int completes = 0;
    const TweenId seq = tweens.CreateSequence(SequenceDef{.onComplete = [&] { ++completes; }})
                            .Append(Linear(a, 10, {.duration = 0.5f}))
                            .AppendCallback([&] { ++calls; })
                            .Append(Linear(b, 10, {.duration = 0.5f}));
    // Stops at 0.2 s, inside the first part, so Complete has to pass the callback and the whole
    // second part.
    Frames(2);
    EXPECT_TRUE(tweens.Complete(seq));
    EXPECT_FLOAT_EQ(a.value, 10);
    EXPECT_FLOAT_EQ(b.value, 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 1);
    // Long enough to cross the original end at 1 s: nothing may fire a second time.
    Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 1);

    // Endless: the end of the pass it is in.
    Prop c;
    const TweenId endless = tweens.CreateSequence(SequenceDef{.loops = -1})
                                .Append(Linear(c, 10, {.duration = 0.4f}))
                                .Append(Linear(c, 5, {.duration = 0.4f}));
    // Passes last 0.8 s, so 11 frames end 0.3 s into the second one, during the part that goes to
    // 10. Completing must carry on to 5, where the pass ends.
    Frames(11);
    EXPECT_TRUE(tweens.Complete(endless));
    EXPECT_FLOAT_EQ(c.value, 5);
}

TEST_F(SequenceTest, APartWhoseTargetDiesIsSkippedAndTheRestGoesOn) {
    GameObject& go = scene.CreateObject("target");
    Prop mine;
    Prop other;
    int completes = 0;
    tweens.CreateSequence(SequenceDef{.onComplete = [&] { ++completes; }})
        .Append(Linear(mine, 10, {.duration = 0.5f, .target = go.Id()}))
        .Join(Linear(other, 10, {.duration = 0.5f}));
    Frames(2);
    // The count, not the value, shows whether the dead target's part is still being written.
    const int writes = mine.writes;
    scene.Destroy(go);
    // Goes past 0.5 s, the end of the part that lives on; the sequence must complete in spite of
    // the lost one.
    Frames(5);
    EXPECT_EQ(mine.writes, writes);
    EXPECT_FLOAT_EQ(other.value, 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, PartsAreKilledButNotPausedOrCompletedOnTheirOwn) {
    GameObject& go = scene.CreateObject("target");
    Prop a;
    Prop b;
    // Of the two parts just this one has a target, so killing by target must leave the other
    // running.
    const TweenId partA = Linear(a, 10, {.duration = 1, .target = go.Id()});
    const TweenId partB = Linear(b, 10, {.duration = 1});
    const TweenId seq = tweens.CreateSequence().Append(partA).Join(partB);
    Frames(1);
    EXPECT_TRUE(tweens.IsTweening(go.Id())) << "a part counts for its target";
    EXPECT_TRUE(tweens.IsPlaying(partB));

    // Both refused calls below return false and are expected to warn.
    LogCapture log(scene.GetLog());
    EXPECT_FALSE(tweens.Pause(partB));
    EXPECT_FALSE(tweens.Complete(partB));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "part of a sequence"));

    EXPECT_EQ(tweens.Kill(go.Id()), 1) << "killing by target reaches into sequences";
    EXPECT_FALSE(tweens.IsActive(partA));
    const int writes = a.writes;
    Frames(2);
    EXPECT_EQ(a.writes, writes);
    // Three frames in total, 0.3 of the way to 10: losing its neighbour did not disturb the
    // remaining part.
    EXPECT_NEAR(b.value, 3, 1e-4);

    EXPECT_TRUE(tweens.Pause(seq));
    EXPECT_FALSE(tweens.IsPlaying(partB)) << "a part of a paused sequence is not playing";
    // Kill works on a part where Pause and Complete are refused, and the sequence stays active
    // even with both parts gone.
    EXPECT_TRUE(tweens.Kill(partB));
    EXPECT_TRUE(tweens.IsActive(seq));
}

TEST_F(SequenceTest, RealTimeSequenceRunsAtTimeScaleZero) {
    Prop p;
    tweens.CreateSequence(SequenceDef{.realTime = true}).Append(Linear(p, 10, {.duration = 0.5f}));
    // At scale 0 game time stands still, so reaching 10 in five frames shows that the sequence's
    // realTime setting drives the part.
    scene.Time().SetTimeScale(0);
    Frames(5);
    EXPECT_FLOAT_EQ(p.value, 10);
}

TEST_F(SequenceTest, ATweenGivenToAnEndedSequenceIsKilled) {
    Prop p;
    Sequence s = tweens.CreateSequence();
    tweens.Kill(s);
    const TweenId t = Linear(p, 10, {.duration = 1});
    // The handle can still be used after the kill. Append kills the tween it is given, which would
    // otherwise go on playing by itself, and the duration stays 0.
    s.Append(t);
    EXPECT_FALSE(tweens.IsActive(t));
    Frames(2);
    EXPECT_EQ(p.writes, 0);
    EXPECT_FLOAT_EQ(s.Duration(), 0);
}

TEST(SequenceDeathTest, BuildingMistakesAreCaught) {
    // The threadsafe style starts the test binary afresh for each death check instead of
    // continuing in a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(Scene&, Prop&)> mistake;
        // Matched as a pattern against the error output of the dying process.
        const char* message;
    };
    const Case cases[] = {
        {"adding to a playing sequence",
         [](Scene& s, Prop& p) {
             Sequence seq = s.Tweens().CreateSequence();
             seq.AppendInterval(1);
             // The first tick sets the sequence playing, which closes it to further parts.
             s.Tick(0.1f);
             seq.Append(s.Tweens().To(TweenDef{}, p.Get(), p.Set(), 1.0f));
         },
         "already playing"},
        {"one tween in two sequences",
         [](Scene& s, Prop& p) {
             // The first Append claims the tween, so the second one must abort.
             const TweenId t = s.Tweens().To(TweenDef{}, p.Get(), p.Set(), 1.0f);
             s.Tweens().CreateSequence().Append(t);
             s.Tweens().CreateSequence().Append(t);
         },
         "already part of a sequence"},
        {"nesting", [](Scene& s, Prop&) { s.Tweens().CreateSequence().Append(s.Tweens().CreateSequence()); },
         "do not nest"},
        {"endless part",
         [](Scene& s, Prop& p) {
             // A part without an end would leave the sequence with no end time to place anything
             // after.
             s.Tweens().CreateSequence().Append(s.Tweens().To(TweenDef{.loops = -1}, p.Get(), p.Set(), 1.0f));
         },
         "endless"},
    };
    for (const Case& c : cases) {
        // Scene and Prop are built inside the statement, so the mistake happens entirely in the
        // child process and leaves this one untouched for the next case.
        EXPECT_DEATH(
            {
                Scene s;
                Prop p;
                c.mistake(s, p);
            },
            c.message)
            << c.name;
    }
}

// The tween pass with 10,000 running tweens: plain values, transforms, and tweens grouped in
// sequences. Each iteration is one frame (clock + tween pass). The "allocs/frame" counter
// counts heap allocations made inside the timed frames; any at all is reported as an error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TweenService.h"

// Counting allocations needs a replacement of the global operator new, and that is
// process-wide by nature. It is weak so that another replacement in this binary takes
// precedence (the counter then reads zero), and left out under AddressSanitizer, which
// brings its own.
namespace {
long gAllocations = 0;
}

#if !defined(__SANITIZE_ADDRESS__)
__attribute__((weak)) void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#endif

namespace {

using namespace pl;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

const Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::InCirc, Ease::OutBounce};

void Frames(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
        scene.Time().BeginFrame(kFrame);
        scene.Tweens().Update();
    }
}

// Whether the counting operator new above is the one in use.
bool CountingAllocations() {
    const long before = gAllocations;
    auto* probe = new int(1);
    benchmark::DoNotOptimize(probe);
    delete probe;
    return gAllocations != before;
}

// Runs the timed frames and reports the allocation counter.
void TimeFrames(benchmark::State& state, Scene& scene) {
    Frames(scene, 3);  // every tween has started (read its from-value) before timing
    const bool counting = CountingAllocations();
    const long before = gAllocations;
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Time().BeginFrame(kFrame);
        scene.Tweens().Update();
        ++frames;
    }
    const long allocations = gAllocations - before;
    state.counters["tweens"] = scene.Tweens().ActiveCount();
    if (!counting) return;  // another operator new is in charge; nothing to report
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0;
    if (allocations > 0) state.SkipWithError("the tween pass allocated on the heap");
}

void BM_FloatTweens(benchmark::State& state) {
    Scene scene;
    const int count = int(state.range(0));
    std::vector<float> values(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[size_t(i)];
        scene.Tweens().To(TweenDef{.duration = 0.5f + 0.001f * float(i % 500),
                                   .delay = 0.001f * float(i % 3),
                                   .ease = kEases[i % 6],
                                   .loops = -1,
                                   .loopType = i % 2 ? LoopType::Yoyo : LoopType::Restart},
                          [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f + float(i));
    }
    TimeFrames(state, scene);
    benchmark::DoNotOptimize(values.data());
}

void BM_TransformTweens(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < kTweens; ++i) {
        GameObject& go = scene.CreateObject("object");
        scene.Tweens().MoveLocal(TweenDef{.duration = 0.3f + 0.001f * float(i % 400),
                                          .ease = kEases[i % 6],
                                          .loops = -1,
                                          .loopType = LoopType::Yoyo},
                                 go.transform(), Vec3{float(i % 7), 1, 2});
    }
    TimeFrames(state, scene);
}

void BM_SequencedTweens(benchmark::State& state) {
    // 2,500 endless sequences of four parts each (a pulse and a slide), with a callback.
    Scene scene;
    TweenService& tweens = scene.Tweens();
    std::vector<float> values(kTweens, 0.0f);
    int calls = 0;
    for (int s = 0; s < kTweens / 4; ++s) {
        Sequence seq = tweens.CreateSequence(SequenceDef{.loops = -1, .loopType = s % 2 ? LoopType::Yoyo : LoopType::Restart});
        for (int k = 0; k < 4; ++k) {
            float* v = &values[size_t(s * 4 + k)];
            const TweenId part = tweens.To(TweenDef{.duration = 0.2f + 0.05f * float(k), .ease = kEases[(s + k) % 6]},
                                           [v] { return *v; }, [v](const float& x) { *v = x; }, float(k + 1));
            if (k == 2) {
                seq.Join(part);
            } else {
                seq.Append(part);
            }
        }
        seq.AppendCallback([&calls] { ++calls; });
    }
    TimeFrames(state, scene);
    benchmark::DoNotOptimize(calls);
}

BENCHMARK(BM_FloatTweens)->Arg(kTweens)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_TransformTweens)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SequencedTweens)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

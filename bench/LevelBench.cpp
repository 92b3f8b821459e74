// One play frame (Scene::Tick: the level controller's update, the clock, tweens, physics)
// of level 19, the heaviest level: 48 kinds, 144 objects in the ball, with the game's
// generated meshes (about 200 triangles each) and their 24-point hulls.
//
// The content ships 16 egg templates, which caps the egg level 19 at 48 objects in play;
// to measure the 144 that the level's count asks for, the egg list is widened here to 48
// regular templates of the first packs.
//
//   Moving   the second after the release: every object in, the pile still settling;
//   Hover    the pile at rest, a finger held on the ball (up to five picking rays a frame);
//   Swipe    the pile at rest, a finger swiping 4 pixels a frame (the ball turns every frame).
//
// Only Tick is timed (manual time). Counters: median_us and p99_us over the timed frames,
// awake = dynamic bodies still simulated, on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/LevelFixture.h"
#include "platform/PhysicsWorld.h"
#include "platform/Resources.h"

namespace {

using namespace pl;
using namespace pl::test;

enum class Phase { Moving, Hover, Swipe };

std::unique_ptr<LevelFixture> Level19() {
    auto f = std::make_unique<LevelFixture>(LevelFixtureDef{.realContent = true});
    std::vector<const Prefab*> wide;
    for (const char* folder : {"Pack00", "Pack01", "Pack02", "Pack03"}) {
        for (const Prefab* p : f->scene->GetResources().LoadAll(folder)) {
            if (wide.size() < 48) wide.push_back(p);
        }
    }
    f->gm->eggPrefabs = wide;
    f->StartLevel(19);
    return f;
}

void SettleAndHold(LevelFixture& f, Phase phase) {
    for (int i = 0; i < 20 * 60 && f.scene->Physics()->Stats().awakeBodies > 0; ++i) f.Frames(1);
    const Vec2 centre = f.scene->ScreenSize() * 0.5f;
    f.Press(centre);
    if (phase == Phase::Swipe) f.MoveTo(centre + Vec2{12, 0});  // past the tap threshold
}

double TimedTick(Scene& scene) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.Tick(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Level19Frame(benchmark::State& state, Phase phase) {
    constexpr int kMovingFrames = 60;
    std::vector<double> samples;
    double awakeSum = 0;
    std::unique_ptr<LevelFixture> f;
    int movingLeft = 0;
    float swipeDir = 1;

    auto fresh = [&] {
        f.reset();
        f = Level19();
        movingLeft = kMovingFrames;
        if (phase != Phase::Moving) SettleAndHold(*f, phase);
    };
    fresh();

    for (auto _ : state) {
        if (phase == Phase::Moving && movingLeft-- == 0) {
            fresh();
            --movingLeft;
        }
        if (phase == Phase::Swipe) {
            Vec2 p = f->scene->GetInput().PointerPosition() + Vec2{4 * swipeDir, 0};
            if (p.x > 900 || p.x < 180) swipeDir = -swipeDir;
            f->scene->GetInput().FeedPointer(PointerPhase::Move, p);
        }
        const double s = TimedTick(*f->scene);
        state.SetIterationTime(s);
        samples.push_back(s);
        awakeSum += f->scene->Physics()->Stats().awakeBodies;
    }
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    state.counters["median_us"] = samples[n / 2] * 1e6;
    state.counters["p99_us"] = samples[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)] * 1e6;
    state.counters["awake"] = awakeSum / double(n);
    state.counters["objects"] = double(f->gm->dragableObjects.size());
}

}  // namespace

// Five scenes' worth of frames for Moving; the settled frames repeat in one scene.
BENCHMARK_CAPTURE(BM_Level19Frame, Moving, Phase::Moving)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Level19Frame, Hover, Phase::Hover)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Level19Frame, Swipe, Phase::Swipe)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);

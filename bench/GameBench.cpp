// The running game at its heaviest real level (level 11: 108 objects of 36 kinds) in the
// real window backend on SDL's offscreen driver, the whole play scene and its game screen
// included, once the pile has come to rest.
//
//   GameTick    Scene::Tick of a frame while the renderer draws between frames (drawing
//               is not timed): what the engine and the game cost once the caches have
//               been through a frame of drawing. quiet:0 steps the resting pile whole,
//               as a world without quiet steps would (the counter quiet_steps says which
//               kind the last frame had)
//   GameRender  the drawing of a frame (scene drawing, render, copy to the window), timed
//               until the GPU is done
//
// Both take the screen size as arguments. Take the median of the repetitions (CPU time).
// Counters: the frame's draw calls by pass, and the bodies awake after the timed frames; a
// pile that did not fall asleep within 20 s, or woke up, fails the case (PlayFrame.h).
//   pl_bench --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include "PlayFrame.h"

using namespace pl;
using bench::PlayFrame;

namespace {

void BM_GameTick(benchmark::State& state) {
    PlayFrame game(int(state.range(0)), int(state.range(1)), -1, state.range(2) != 0);
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    for (auto _ : state) {
        game.scene->Tick(PlayFrame::kFrame);
        state.PauseTiming();
        game.window->Present(*game.scene);
        game.window->GetRenderer().Finish();
        state.ResumeTiming();
    }
    game.Report(state);
}

void BM_GameRender(benchmark::State& state) {
    PlayFrame game(int(state.range(0)), int(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    game.TimeDrawing(state);
    game.Report(state);
}

}  // namespace

BENCHMARK(BM_GameTick)
    ->ArgNames({"w", "h", "quiet"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameRender)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The drawing of one frame of the running game at its heaviest real level (level 11: 108
// objects of 36 kinds, the whole game screen over them, the pile at rest) in the offscreen
// window, by anti-aliasing: msaa is the sample count asked of the renderer. With preview=1
// the "NewPack" pop-up is open over the level, so a view over the UI also draws its eight
// objects turning on their stands, as a pop-up's 3D preview does. Timed: scene drawing,
// render and copy to the window, until the GPU is done; take the median of the repetitions.
// Counters: draw calls by pass, triangles, instances, the bodies awake (see PlayFrame.h).
//   pl_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include "PlayFrame.h"
#include "gameplay/NewPackController.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

using namespace pl;
using bench::PlayFrame;

namespace {

// Opens the "NewPack" pop-up with a pack to show; whether it is showing.
bool OpenPackPreview(PlayFrame& game) {
    if (NewPackController::GetTotalPackUnlocked() <= 0) NewPackController::IncreaseTotalPackUnlocked();
    StateManager& screens = StateManager::In(*game.scene);
    screens.LoadPopup("NewPack");
    for (int f = 0; f < 60; ++f) game.Frame();
    const GameState* popup = screens.FindPopupByName("NewPack");
    for (const GameState* open : screens.ShowingPopups()) {
        if (open == popup) return true;
    }
    return false;
}

void BM_RenderLevelFrame(benchmark::State& state) {
    PlayFrame game(540, 960, int(state.range(0)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    if (state.range(1) != 0 && !OpenPackPreview(game)) {
        state.SkipWithError("the \"NewPack\" pop-up did not open");
        return;
    }
    game.TimeDrawing(state);
    game.Report(state);
}

}  // namespace

BENCHMARK(BM_RenderLevelFrame)
    ->ArgNames({"msaa", "preview"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The pool's steady state: every instance already exists, so a level's worth of spawns
// and returns only moves objects between the stack and the handed-out list.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "presentation/GPoolManager.h"

namespace {

using namespace pl;

constexpr int kObjects = 1000;

// Something to enable and disable, as every real template has.
struct Spinner : Component {
    float angle = 0;
    void OnEnable() override { angle = 0; }
};

struct PoolFixture {
    Scene scene;
    GPoolManager& pool = GPoolManager::In(scene);
    const Prefab& coin = scene.GetResources().AddPrefab(
        {.name = "Coin", .build = [](GameObject& go, const Prefab&) { go.AddComponent<Spinner>(); }});
    std::vector<GameObject*> out = std::vector<GameObject*>(kObjects);

    PoolFixture() {
        for (auto& o : out) o = pool.Spawn(&coin);
        pool.DespawnAll(&coin);
    }
};

void BM_PoolSpawn1000ThenDespawnAll(benchmark::State& state) {
    PoolFixture f;
    for (auto _ : state) {
        for (auto& o : f.out) o = f.pool.Spawn(&f.coin);
        f.pool.DespawnAll(&f.coin);
        benchmark::DoNotOptimize(f.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Merged objects go back one at a time, oldest first.
void BM_PoolSpawn1000ThenDespawnEach(benchmark::State& state) {
    PoolFixture f;
    for (auto _ : state) {
        for (auto& o : f.out) o = f.pool.Spawn(&f.coin);
        for (GameObject* o : f.out) f.pool.Despawn(o);
        benchmark::DoNotOptimize(f.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

}  // namespace

BENCHMARK(BM_PoolSpawn1000ThenDespawnAll)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PoolSpawn1000ThenDespawnEach)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

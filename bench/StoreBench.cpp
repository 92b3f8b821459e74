// The cost of the profile's write-at-every-change rule: one committed upsert.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"

namespace {

using namespace pl;

struct StoreFixture {
    std::string dir;
    Log log;
    std::unique_ptr<SqlitePreferenceStore> store;

    StoreFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pl-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        store = SqlitePreferenceStore::Open({.path = dir + "/profile.sqlite", .log = &log});
    }
    ~StoreFixture() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_StoreUpsertInt(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int32_t v = 0;
    for (auto _ : state) f.store->SetInt("diamond", ++v);
}

// The level snapshot is the largest value the game writes (at pause or backgrounding). Each
// write is another level's worth of text (kinds, slots and positions differ), as the player's
// pile differs from one pause to the next, so no page the store keeps can be reused as is.
void BM_StoreUpsertSnapshot(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> snapshots;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> kind(0, 35), slot(-1, 6);
    std::uniform_real_distribution<float> at(-4.18f, 4.18f);
    for (int n = 0; n < 64; ++n) {
        std::string text = "{\"level\":" + std::to_string(11 + n) + ",\"objects\":[";
        for (int i = 0; i < 108; ++i) {
            if (i) text += ',';
            char pos[96];
            std::snprintf(pos, sizeof pos, "[%.4f,%.4f,%.4f]", at(rng), at(rng), at(rng));
            text += "{\"kind\":" + std::to_string(kind(rng)) + ",\"slot\":" + std::to_string(slot(rng)) +
                    ",\"pos\":" + pos + "}";
        }
        snapshots.push_back(text + "]}");
    }
    size_t next = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& text = snapshots[next++ % snapshots.size()];
        f.store->SetString("gameData", text);
        bytes += text.size();
    }
    // Prove the last write is the one stored.
    if (f.store->GetString("gameData", "") != snapshots[(next - 1) % snapshots.size()]) {
        state.SkipWithError("the store did not keep the last snapshot");
    }
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_StoreReadInt(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    f.store->SetInt("level", 12);
    for (auto _ : state) benchmark::DoNotOptimize(f.store->GetInt("level"));
}

}  // namespace

BENCHMARK(BM_StoreUpsertInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreUpsertSnapshot)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreReadInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

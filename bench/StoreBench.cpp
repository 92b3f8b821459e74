// The cost of the profile's write-at-every-change rule: one committed upsert.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

// The level snapshot is the largest value the game writes (at pause or backgrounding).
void BM_StoreUpsertSnapshot(benchmark::State& state) {
    StoreFixture f;
    if (!f.store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::string snapshot = "{\"objects\":[";
    for (int i = 0; i < 120; ++i) snapshot += "{\"kind\":" + std::to_string(i % 40) + ",\"slot\":-1},";
    snapshot += "{}]}";
    for (auto _ : state) f.store->SetString("gameData", snapshot);
    state.SetBytesProcessed(state.iterations() * int64_t(snapshot.size()));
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

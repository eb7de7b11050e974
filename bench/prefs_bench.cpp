#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace {
// A store in a folder of its own, removed when the benchmark ends.
struct TempStore {
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX");
        dir = mkdtemp(pattern.data());
        store = PrefsStore::Open(dir);
        for (int i = 0; i < 300; ++i) keys.push_back("hunt.trophy." + std::to_string(i));
    }
    ~TempStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<PrefsStore> store;
    std::vector<std::string> keys;
};

// What the main thread pays for a write that is not committed; the writer
// thread flushes in the background while this runs, as in the game.
void BM_PrefsUncommittedWrite(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    std::size_t key = 0;
    for (auto _ : state) {
        temp.store->SetInt(temp.keys[key], ++value);  // a new value each time: no skipped writes
        if (++key == temp.keys.size()) key = 0;
    }
}
BENCHMARK(BM_PrefsUncommittedWrite);

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore temp;
    for (std::size_t i = 0; i < temp.keys.size(); ++i) {
        temp.store->SetInt(temp.keys[i], static_cast<int>(i));
    }
    std::size_t key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(temp.store->GetInt(temp.keys[key]));
        if (++key == temp.keys.size()) key = 0;
    }
}
BENCHMARK(BM_PrefsGetInt);

// Save after one change: waits for the disk, so it is for the record, not for frames.
void BM_PrefsSave(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    for (auto _ : state) {
        temp.store->SetInt(temp.keys[0], ++value);
        temp.store->Save();
    }
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();

// Cost of one frame of a running level with many animals: every component's
// Update, the aim component's and every animal's aim rays, the level flow, the
// HUD and the physics sync.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <chrono>
#include <filesystem>
#include <string>

#include "HuntLevel.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/DataFolder.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    if (std::string error = bench::EnterHunt(state.range(0)); !error.empty()) {
        state.SkipWithError(error.c_str());
        World::Reset();
        return;
    }
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) World::Get().Step();
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    state.counters["us_per_frame"] = us / static_cast<double>(state.iterations());
    // The level must still be running at the end, or the later frames measured a pause.
    if (Time::timeScale != 1.0f) state.SkipWithError("the level stopped while it was measured");
    World::Reset();
}
BENCHMARK(BM_GameplayFrame)->Arg(5)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}

// Cost of the frame loop per component update.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {

// Gives each object one cheap Update, so the timing is mostly the loop's own cost and not the
// component's work.
class Spinner : public Component {
  public:
    float angle = 0;
    void Update() override { angle += static_cast<float>(Time::deltaTime()) * 90.0f; }
};

class Idle : public Component {};  // no Update: never in the update list

void BM_FrameComponentUpdates(benchmark::State& state) {
    // Starts from an empty world, so objects of an earlier run are not stepped and counted here.
    World::Reset();
    const auto objects = state.range(0);
    for (int64_t i = 0; i < objects; ++i) {
        GameObject* o = GameObject::Create("o");
        o->AddComponent<Spinner>();
        o->AddComponent<Idle>();
    }
    // Done before the clock is read, which keeps the one-time Start calls out of the figure.
    World::Get().Step();  // Start for everyone
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) World::Get().Step();
    double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    // Divides by the Spinners alone, since Idle has no Update: 100 iterations over 10,000 objects
    // count as 1,000,000 updates.
    state.counters["ns_per_update"] = ns / static_cast<double>(state.iterations() * objects);
    state.SetItemsProcessed(state.iterations() * objects);
    World::Reset();
}
BENCHMARK(BM_FrameComponentUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

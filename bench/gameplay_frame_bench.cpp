// Cost of one gameplay frame with many animals: every component's Update, the
// aim component's and every animal's aim rays, the level flow and the HUD.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "Options.h"
#include "gameplay/LevelManager.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "scenes/BuildList.h"
#include "world/level_spawn_manager.h"

namespace {

// Dinosaur jungle level 1, started, with `animals` raptors in front of the
// player in rings, so some are under the crosshair and most are not.
void EnterHunt(int64_t animals) {
    World::Reset();
    Application::headless = true;
    InstallBuildList();
    PlayRequest request;
    request.mode_index = 1;
    request.level = 1;
    EnterLevel(request);
    World::Get().Step();
    auto* level = LevelManager::Instance();
    const Level_Data* record = level ? level->CurrentRecord() : nullptr;
    auto* spawn = record && record->LevelObject
                      ? record->LevelObject->GetComponent<level_spawn_manager>()
                      : nullptr;
    if (!spawn || spawn->animals_prefeb.empty()) return;
    const GameObject& raptor = *spawn->animals_prefeb[0];
    for (int64_t i = 0; i < animals; ++i) {
        GameObject* copy = GameObject::Instantiate(raptor);
        const float ring = 20.0f + 3.0f * static_cast<float>(i / 40);
        const float angle = glm::radians(9.0f * static_cast<float>(i % 40)) - 0.8f;
        copy->transform.SetPosition({ring * std::sin(angle), 0, ring * std::cos(angle)});
    }
    level->HideInstruction();
    World::Get().RunFrames(2);
}

void BM_GameplayFrame(benchmark::State& state) {
    EnterHunt(state.range(0));
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) World::Get().Step();
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    state.counters["us_per_frame"] = us / static_cast<double>(state.iterations());
    World::Reset();
}
BENCHMARK(BM_GameplayFrame)->Arg(5)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (std::filesystem::temp_directory_path() / "hunt-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    DataFolder::Set(dir);
    Debug::StartCapture();  // the game's lines are not the benchmark's output
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::Reset();
    std::filesystem::remove_all(dir);
    return 0;
}

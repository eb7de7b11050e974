#pragma once
// A running level for the benchmarks: dinosaur jungle level 1 with many raptors.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "Options.h"
#include "Runner.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolder.h"
#include "platform/store/PrefsStore.h"
#include "scenes/BuildList.h"
#include "state/PrefsKeys.h"
#include "world/animal_spawner.h"
#include "world/level_spawn_manager.h"

namespace bench {

// Past the instruction panel and the cut-scene, as a player who has seen the
// tutorial once starts a level.
inline constexpr const char* kStartLevel =
    "click HideInstruction\n"
    "wait 1\n"
    "click start_game\n"
    "frames 2\n";

// Dinosaur jungle level 1, running, with `animals` raptors in front of the
// player in rings, so some are under the crosshair and most are not. Returns
// what went wrong, or "".
inline std::string EnterHunt(int64_t animals) {
    World::Reset();
    Application::headless = true;
    InstallBuildList();
    PrefsStore::Current().Set(Keys::taturial, 1);  // no tutorial: the level runs at once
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
    if (!spawn || spawn->animals_prefeb.empty()) return "no raptor template in the level";
    const GameObject& raptor = *spawn->animals_prefeb[0];
    for (int64_t i = 0; i < animals; ++i) {
        GameObject* copy = GameObject::Instantiate(raptor);
        const float ring = 20.0f + 3.0f * static_cast<float>(i / 40);
        const float angle = glm::radians(9.0f * static_cast<float>(i % 40)) - 0.8f;
        copy->transform.SetPosition({ring * std::sin(angle), 0, ring * std::cos(angle)});
    }
    std::ostringstream out;
    if (std::string error = RunScriptText(kStartLevel, out); !error.empty()) return error;
    // A paused level would measure a still world.
    if (Time::timeScale != 1.0f)
        return "time scale is " + std::to_string(Time::timeScale) + " after the start";
    const double before = Time::time();
    World::Get().Step();
    if (!(Time::time() > before)) return "game time does not move";
    return "";
}

// Deer jungle level 1, running, with `animals` more deer of the scene's own
// wandering kind (free hunting's), each roaming round its place as the scene
// builders made it: rings about the player, beyond the deer's flight range, so
// the level runs on while they roam. Returns what went wrong, or "".
inline std::string EnterDeerHunt(int64_t animals) {
    World::Reset();
    Application::headless = true;
    InstallBuildList();
    PrefsStore::Current().Set(Keys::taturial, 1);
    PlayRequest request;
    request.mode_index = 0;
    request.level = 1;
    EnterLevel(request);
    World::Get().Step();
    auto* level = LevelManager::Instance();
    auto* pool =
        level && level->spawner_ ? level->spawner_->GetComponent<animal_spawner>() : nullptr;
    if (!pool || pool->animals.empty() || !pool->animals[0]) return "no wandering deer template";
    const GameObject& deer = *pool->animals[0];
    for (int64_t i = 0; i < animals; ++i) {
        GameObject* copy = GameObject::Instantiate(deer);
        const float ring = 45.0f + 3.0f * static_cast<float>(i / 40);
        const float angle = glm::radians(9.0f * static_cast<float>(i % 40) + 4.5f * (i / 40 % 2));
        copy->transform.SetPosition({ring * std::sin(angle), 0, ring * std::cos(angle)});
    }
    std::ostringstream out;
    if (std::string error = RunScriptText(kStartLevel, out); !error.empty()) return error;
    if (Time::timeScale != 1.0f)
        return "time scale is " + std::to_string(Time::timeScale) + " after the start";
    const double before = Time::time();
    World::Get().Step();
    if (!(Time::time() > before)) return "game time does not move";
    return "";
}

// The benchmarks' main: the game's files in a folder of their own, its debug
// lines kept out of the benchmark's output.
inline int Main(int argc, char** argv) {
    std::string dir = (std::filesystem::temp_directory_path() / "hunt-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    DataFolder::Set(dir);
    Debug::StartCapture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::Reset();
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace bench

#pragma once
// A running level for the benchmarks: deer jungle level 1 with many deer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "gameplay/LevelManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolder.h"
#include "platform/store/PrefsStore.h"
#include "runner/Options.h"
#include "runner/Runner.h"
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

namespace detail {

// Level 1 of a mode's jungle set, running, with `animals` copies of the
// template pick(level) gives, in rings of 40 about the player from firstRing
// out (half of them in front). Returns what went wrong, or "".
template <class Pick>
std::string EnterWith(int mode, int64_t animals, float firstRing, Pick pick) {
    World::Reset();
    Application::headless = true;
    InstallBuildList();
    PrefsStore::Current().Set(Keys::taturial, 1);  // no tutorial: the level runs at once
    PlayRequest request;
    request.mode_index = mode;
    request.level = 1;
    EnterLevel(request);
    World::Get().Step();
    LevelManager* level = LevelManager::Instance();
    const GameObject* original = level ? pick(*level) : nullptr;
    if (!original) return "no animal template in the level";
    for (int64_t i = 0; i < animals; ++i) {
        GameObject* copy = GameObject::Instantiate(*original);
        const float ring = firstRing + 3.0f * static_cast<float>(i / 40);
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

}  // namespace detail

// Deer jungle level 1, running, with `animals` more of its deer standing in
// rings about the player, so some are under the crosshair and most are not.
// Copies of the level's first deer, put off its mark, have no round to walk,
// and stand beyond the flight range: the level runs on, its own deer walking.
inline std::string EnterHunt(int64_t animals) {
    return detail::EnterWith(0, animals, 30.0f, [](LevelManager& level) -> const GameObject* {
        const Level_Data* record = level.CurrentRecord();
        auto* spawn = record && record->LevelObject
                          ? record->LevelObject->GetComponent<level_spawn_manager>()
                          : nullptr;
        return spawn && !spawn->animals_prefeb.empty() ? spawn->animals_prefeb[0].Get() : nullptr;
    });
}

// Deer jungle level 1 with `animals` more deer of the scene's own wandering
// kind (free hunting's), each roaming round its place as the scene builders
// made it, beyond the deer's flight range, so the level runs on while they roam.
inline std::string EnterDeerHunt(int64_t animals) {
    return detail::EnterWith(0, animals, 45.0f, [](LevelManager& level) -> const GameObject* {
        auto* pool = level.spawner_ ? level.spawner_->GetComponent<animal_spawner>() : nullptr;
        return pool && !pool->animals.empty() ? pool->animals[0].Get() : nullptr;
    });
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

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "gameplay/Coins_pickup.h"
#include "gameplay/DamageManager.h"
#include "gameplay/LevelManager.h"
#include "platform/kits/WaypointGroup.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Renderer.h"
#include "scenes/AnimalBodies.h"
#include "scenes/GameplayParts.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"
#include "world/AnimalRoutes.h"
#include "world/animal_spawner.h"
#include "world/level_parent_manager.h"
#include "world/level_spawn_manager.h"

using namespace SceneKit;

namespace GameplayParts {

namespace {

using AnimalBodies::Behaviour;

// How the animal with this number in a level's line-up goes, so every level
// has some of each. A template is shared by the levels, so this depends on the
// number only. Free hunting's (numbered past a level's) wander.
Behaviour BehaviourOf(const LevelContent::Species& species, int number) {
    if (number > LevelContent::kMostAnimals) return Behaviour::Wander;
    if (species.attackRange > 0) return number % 2 == 1 ? Behaviour::Patrol : Behaviour::Wander;
    constexpr Behaviour kPrey[] = {Behaviour::Loop, Behaviour::Patrol, Behaviour::Wander};
    return kPrey[number % 3];
}

// A patrol's waypoints: a diamond about the mark, first straight ahead of an
// animal put on it (facing the player's start), so it sets off without turning.
constexpr glm::vec3 kRoute[] = {{0, 0, -5}, {-6, 0, 0}, {0, 0, 5}, {6, 0, 0}};
// Prey runs this much farther from the player's start than its mark.
constexpr float kRefugeFarther = 20.0f;

// Animal a's route and refuge in the level's scenery, handed to it by the
// scenery's AnimalRoutes when it is put on mark.
void PlaceRoute(GameObject* scenery, AnimalRoutes& routes, GameObject* mark, int a,
                Behaviour behaviour) {
    if (routes.stillAtMarks) behaviour = Behaviour::Wander;  // no route to walk
    const std::string n = std::to_string(a + 1);
    const glm::vec3 at = mark->transform.localPosition;
    routes.marks.emplace_back(mark);
    WaypointGroup* group = nullptr;
    if (behaviour != Behaviour::Wander) {
        GameObject* route = Node("route_" + n, scenery);
        route->transform.localPosition = at;
        group = route->AddComponent<WaypointGroup>();
        for (size_t w = 0; w < std::size(kRoute); ++w)
            Node("waypoint_" + std::to_string(w + 1), route)->transform.localPosition = kRoute[w];
    }
    routes.routes.emplace_back(group);
    GameObject* refuge = Node("refuge_" + n, scenery);
    const glm::vec3 away =
        glm::length(at) > 0 ? glm::normalize(glm::vec3(at.x, 0, at.z)) : glm::vec3(0, 0, 1);
    refuge->transform.localPosition = at + away * kRefugeFarther;
    routes.refuges.emplace_back(refuge);
}

// Coins on the way from the player's start towards the animals; the player
// walks through them (they are triggers: they stop no one and no shot).
void PlaceCoins(GameObject* scenery) {
    constexpr int kCoins = 3;
    constexpr int kAmount = 10;
    GameObject* coins = Node("pickups", scenery);
    for (int c = 0; c < kCoins; ++c) {
        GameObject* coin = Node("coin_" + std::to_string(c + 1), coins);
        coin->transform.localPosition = {static_cast<float>(c % 2) * 0.5f, 0.8f,
                                         5.0f + 6.0f * static_cast<float>(c)};
        auto* volume = coin->AddComponent<SphereCollider>();
        volume->radius = 0.6f;
        volume->isTrigger = true;
        auto* pickup = coin->AddComponent<Coins_pickup>();
        pickup->amount_ = kAmount;
        pickup->paricles_ = Node("paricles_", coin, false);
        // A standing disc facing the player; the trigger sphere does not turn with it.
        coin->transform.localRotation = Transform::Euler({90, 0, 0});
        Looks::Dress(coin, MeshShape::Cylinder, {0.4f, 0.05f, 0.4f}, "gold");
    }
}

}  // namespace

// The first three where they always stood, the others fanned out to both sides,
// so none stands in the line of fire to another. A level has at most ten
// (LevelContent::kMostAnimals); more would repeat the marks farther off.
glm::vec3 AnimalMark(int a) {
    constexpr glm::vec2 kMarks[] = {{-10, 40}, {0, 45},  {10, 50},  {-7, 55}, {6, 60},
                                    {-25, 65}, {23, 70}, {-40, 75}, {37, 80}, {-60, 85}};
    constexpr int kCount = static_cast<int>(std::size(kMarks));
    if (a < 0) a = 0;
    const glm::vec2 at = kMarks[a % kCount];
    return {at.x, 0, at.y + 60.0f * static_cast<float>(a / kCount)};
}

GameObject* AnimalTemplates::Get(int species, int number) {
    auto key = std::make_pair(species, number);
    auto it = made_.find(key);
    if (it != made_.end()) return it->second;
    const auto s = static_cast<size_t>(species);
    const std::string& kind = content_.showcaseAnimals[s];
    GameObject* t =
        AnimalBodies::Template(kind + "_" + std::to_string(number), kind, content_.species[s],
                               player_, BehaviourOf(content_.species[s], number));
    made_[key] = t;
    return t;
}

glm::vec3 FreeSpawnPoint(int k) {
    const float angle = glm::radians(72.0f * static_cast<float>(k));
    return {40.0f * std::sin(angle), 0, 40.0f * std::cos(angle)};
}

// Every level of the six sets: its scenery, whose spawner puts the animals on
// their marks when the level is shown, and a spawn point for the player.
void BuildLevels(LevelManager& lm, const LevelContent& content, GameObject* root,
                 AnimalTemplates& animals) {
    const auto tables = lm.Tables();
    for (size_t s = 0; s < content.sets.size(); ++s) {
        GameObject* set = Node(LevelContent::kSetNames[s], root);
        for (size_t i = 0; i < content.sets[s].size(); ++i) {
            const auto& level = content.sets[s][i];
            std::string n = std::to_string(i + 1);
            GameObject* scenery = Node("Level_" + n, set, false);
            Node("animals", scenery);  // first child: the spawned animals go here
            auto* spawn = scenery->AddComponent<level_spawn_manager>();
            scenery->AddComponent<level_parent_manager>();
            auto* routes = scenery->AddComponent<AnimalRoutes>();  // after the spawner
            routes->stillAtMarks = i == 0;
            const auto& species = content.species[static_cast<size_t>(level.animal)];
            for (int a = 0; a < level.objective; ++a) {
                GameObject* mark = Node("AnimalPoint_" + std::to_string(a + 1), scenery);
                mark->transform.localPosition = AnimalMark(a);
                mark->transform.localRotation = Transform::Euler({0, 180.0f, 0});
                spawn->animals_prefeb.emplace_back(animals.Get(level.animal, a + 1));
                spawn->animals_position.emplace_back(mark);
                PlaceRoute(scenery, *routes, mark, a, BehaviourOf(species, a + 1));
            }
            PlaceCoins(scenery);
            GameObject* start = Node("SpawnPoint_" + n, set);
            start->transform.localPosition = {0, 1.6f, 0};
            Level_Data data;
            data.LevelObject = scenery;
            data.SpawnPoint = start;
            data.Objective = level.objective;
            data.isTimeBased = level.timed;
            data.LevelTime = level.time;
            data.Instruction = level.instruction;
            tables[s]->push_back(data);
        }
    }
}

void WireFreeHuntingRespawn(LevelManager& lm) {
    DamageManager::onFreeHuntingDeath.Connect(lm, [] {
        if (animal_spawner* spawner = Present(animal_spawner::instance)) spawner->spawn_animal();
    });
}

// Free hunting's spawner: a pool of five per mode, one template per spawn point.
void BuildFreeHunting(LevelManager& lm, const LevelContent& content, AnimalTemplates& animals) {
    WireFreeHuntingRespawn(lm);
    GameObject* spawner = Node("spawner_", nullptr, false);
    lm.spawner_ = spawner;
    auto* s = spawner->AddComponent<animal_spawner>();
    for (int k = 0; k < animal_spawner::kFirstSpawn; ++k) {
        GameObject* point = Node("position_" + std::to_string(k + 1), spawner);
        point->transform.localPosition = FreeSpawnPoint(k);
        s->positions.emplace_back(point);
    }
    // Two kinds per mode: showcase animals 0/1 deer, 2/3 dinosaurs, 4/5 safari.
    std::vector<Ref<GameObject>>* pools[3] = {&s->animals, &s->dino, &s->animals_safari};
    const int kinds = static_cast<int>(content.showcaseAnimals.size());
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < animal_spawner::kFirstSpawn; ++k) {
            int species = std::min(2 * m + (k >= 3 ? 1 : 0), kinds - 1);
            pools[m]->emplace_back(animals.Get(species, 11 + k));
        }
}

}  // namespace GameplayParts

/*
 * Activation draws a random order of the indices 0 to 4 and tries to place one copy for each;
 * spawn_animal adds a single copy at a random index. Both ask CurrentVariant for the pool, scenery
 * and label, and do nothing when it finds no free-hunting variant. Both then go through SpawnAt,
 * where one index picks the template and the spawn point together.
 */
#include "world/animal_spawner.h"

#include <algorithm>
#include <string>

#include "gameplay/Gameplay_Manager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "state/Selection.h"

void animal_spawner::OnEnable() {
    instance = std::static_pointer_cast<animal_spawner>(shared_from_this());
    genrate_unique_number();
}

void animal_spawner::References(RefVisitor& v) {
    v(animals);
    v(dino);
    v(animals_safari);
    v(positions);
    v(animal);
}

void animal_spawner::genrate_unique_number() {
    // A second activation draws afresh; with the old list kept, no value would
    // ever be new and the draw would never end.
    uniqueNumber.clear();
    // Repeated draws are dropped until all five indices are held: draws of 3, 3, 1 leave the list
    // at 3, 1.
    while (static_cast<int>(uniqueNumber.size()) < kFirstSpawn) {
        int n = Random::Range(0, kFirstSpawn);
        if (std::find(uniqueNumber.begin(), uniqueNumber.end(), n) == uniqueNumber.end())
            uniqueNumber.push_back(n);
    }
    // Runs last because it reads five entries of uniqueNumber without checking its size.
    spwan_animals_first_time();
}

bool animal_spawner::CurrentVariant(Variant& out) {
    if (!Selection::IsFreeHunting()) return false;
    const auto variant = Selection::FreeVariant();
    if (!variant) return false;
    static constexpr const char* kLabels[Selection::kSets] = {
        "deer free mode jungle", "deer free mode snow",     "dino free mode jungle",
        "dino free mode snow",   "safari free mode jungle", "safari free mode snow"};
    // The order must match the mode numbers: variant 3 is a dinosaur variant and takes the second
    // pool.
    std::vector<Ref<GameObject>>* pools[] = {&animals, &dino, &animals_safari};  // by mode
    out = {*variant, pools[Selection::ModeOf(*variant)], Selection::EnvironmentOf(*variant),
           kLabels[*variant]};
    return true;
}

GameObject* animal_spawner::SpawnAt(const std::vector<Ref<GameObject>>& pool, int index) {
    auto i = static_cast<size_t>(index);
    // The negative test guards the cast, which would turn -1 into a huge index; each size is
    // tested before its element is read.
    if (index < 0 || i >= pool.size() || !pool[i] || i >= positions.size() || !positions[i]) {
        Debug::Warn("animal_spawner: no template or spawn point " + std::to_string(index) + " (" +
                    std::to_string(pool.size()) + " templates, " +
                    std::to_string(positions.size()) + " spawn points)");
        return nullptr;
    }
    GameObject* copy = GameObject::Instantiate(*pool[i]);
    copy->transform.SetPosition(positions[i]->transform.Position());
    copy->transform.SetRotation(glm::quat(1, 0, 0, 0));
    return copy;
}

void animal_spawner::spwan_animals_first_time() {
    Variant variant;
    if (!CurrentVariant(variant)) return;
    if (Selection::ModeOf(variant.set) != Selection::kDeer) Debug::Log(variant.label);
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance))
        hud->enable_env_free_mode(variant.scenery);
    for (int i = 0; i < kFirstSpawn; ++i) {
        Debug::Log(std::to_string(i));
        // A refused index costs only that animal, and animal keeps the last copy that was made.
        if (GameObject* copy = SpawnAt(*variant.pool, uniqueNumber[static_cast<size_t>(i)]))
            animal = copy;
    }
}

void animal_spawner::spawn_animal() {
    Variant variant;
    if (!CurrentVariant(variant)) return;
    Debug::Log(variant.label);
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance))
        hud->enable_env_free_mode(variant.scenery);
    // With an empty pool SpawnAt refuses whatever index comes out and only warns.
    random_number = Random::Range(0, static_cast<int>(variant.pool->size()));
    SpawnAt(*variant.pool, random_number);
}

#include "world/animal_spawner.h"

#include <algorithm>
#include <string>

#include "gameplay/Gameplay_Manager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "state/ModeSelection.h"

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
    while (static_cast<int>(uniqueNumber.size()) < kFirstSpawn) {
        int n = Random::Range(0, kFirstSpawn);
        if (std::find(uniqueNumber.begin(), uniqueNumber.end(), n) == uniqueNumber.end())
            uniqueNumber.push_back(n);
    }
    spwan_animals_first_time();
}

bool animal_spawner::CurrentVariant(Variant& out) {
    const auto& s = ModeSelection::Current();
    if (s.mode_index != 3) return false;
    switch (s.free_mode_index) {
        case 0:
            out = {&animals, 0, "deer free mode jungle"};
            return true;
        case 1:
            out = {&animals, 1, "deer free mode snow"};
            return true;
        case 2:
            out = {&dino, 0, "dino free mode jungle"};
            return true;
        case 3:
            out = {&dino, 1, "dino free mode snow"};
            return true;
        case 4:
            out = {&animals_safari, 0, "safari free mode jungle"};
            return true;
        case 5:
            out = {&animals_safari, 1, "safari free mode snow"};
            return true;
        default:
            return false;
    }
}

GameObject* animal_spawner::SpawnAt(const std::vector<Ref<GameObject>>& pool, int index) {
    auto i = static_cast<size_t>(index);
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
    if (ModeSelection::Current().free_mode_index >= 2) Debug::Log(variant.label);
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance))
        hud->enable_env_free_mode(variant.scenery);
    for (int i = 0; i < kFirstSpawn; ++i) {
        Debug::Log(std::to_string(i));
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
    random_number = Random::Range(0, static_cast<int>(variant.pool->size()));
    SpawnAt(*variant.pool, random_number);
}

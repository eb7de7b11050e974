#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"

// Keeps free hunting's map populated: five animals when it becomes active,
// one more for every animal that dies.
class animal_spawner : public Component {
  public:
    static inline std::shared_ptr<animal_spawner> instance;

    std::vector<Ref<GameObject>> animals;         // deer pool (variants 0 and 1)
    std::vector<Ref<GameObject>> dino;            // dinosaur pool (2 and 3)
    std::vector<Ref<GameObject>> animals_safari;  // safari pool (4 and 5)
    std::vector<Ref<GameObject>> positions;       // spawn points; a pool index is a point index
    Ref<GameObject> animal;                       // the copy made last by the first spawn
    int random_number = 0;
    std::vector<int> uniqueNumber;

    static constexpr int kFirstSpawn = 5;

    void OnEnable() override;
    void References(RefVisitor& v) override;

    void genrate_unique_number();
    void spwan_animals_first_time();
    void spawn_animal();

  private:
    struct Variant {
        int set;  // free_mode_index, numbered as the level sets are
        std::vector<Ref<GameObject>>* pool;
        int scenery;
        const char* label;
    };
    // The free-hunting variant's row, or none outside free hunting.
    bool CurrentVariant(Variant& out);
    GameObject* SpawnAt(const std::vector<Ref<GameObject>>& pool, int index);

    static inline StaticReset reset_{[] { instance.reset(); }};
};

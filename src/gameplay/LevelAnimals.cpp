/*
 * Keeps a pointer to the registered list, not a copy, and answers with an empty one when no owner
 * is present.
 */
#include "gameplay/LevelAnimals.h"

void LevelAnimals::Register(Component& owner, const std::vector<Ref<GameObject>>& animals) {
    owner_ = &owner;
    animals_ = &animals;
}

const std::vector<Ref<GameObject>>& LevelAnimals::Current() {
    static const std::vector<Ref<GameObject>> none;
    return owner_ && animals_ ? *animals_ : none;
}

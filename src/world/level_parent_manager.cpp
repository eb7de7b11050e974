/*
 * Detaches the listed animals from their parents on activation, leaving the list itself unchanged.
 */
#include "world/level_parent_manager.h"

#include "platform/core/GameObject.h"

void level_parent_manager::OnEnable() {
    instnace = std::static_pointer_cast<level_parent_manager>(shared_from_this());
    for (auto& animal : this_level_animals)
        if (animal) animal->SetParent(nullptr, true);
}

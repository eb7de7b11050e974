/*
 * On activation each template is paired with the placement of the same index and copied there,
 * then the player is moved if both of its references are set. A gap in either list costs that one
 * animal and a warning, and the loop goes on.
 */
#include "world/level_spawn_manager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void level_spawn_manager::OnEnable() {
    GameObject* parent = gameObject()->GetChild(0);
    if (!parent)
        Debug::Warn("level_spawn_manager: " + gameObject()->Path() +
                    " has no child for the animals");
    for (size_t i = 0; i < animals_prefeb.size(); ++i) {
        if (!animals_prefeb[i] || i >= animals_position.size() || !animals_position[i]) {
            Debug::Warn("level_spawn_manager: no template or placement " + std::to_string(i) +
                        " on " + gameObject()->Path());
            continue;
        }
        GameObject* copy = GameObject::Instantiate(*animals_prefeb[i]);
        copy->transform.SetPosition(animals_position[i]->transform.Position());
        copy->transform.SetRotation(animals_position[i]->transform.Rotation());
        // Without a first child the copy is still made and placed; it is just not put under the
        // scenery.
        if (parent) copy->SetParent(parent, true);
    }
    if (player && player_position) {
        player->transform.SetPosition(player_position->transform.Position());
        player->transform.SetRotation(player_position->transform.Rotation());
    }
}

void level_spawn_manager::References(RefVisitor& v) {
    v(animals_prefeb);
    v(animals_position);
    v(player);
    v(player_position);
}

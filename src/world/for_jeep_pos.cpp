/*
 * Acts on each activation, but only when SafariHunting holds; otherwise the controller keeps its
 * size and state.
 */
#include "world/for_jeep_pos.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "state/ModeSelection.h"
#include "world/jeep_positon_handler.h"

void for_jeep_pos::OnEnable() {
    if (!jeep_positon_handler::SafariHunting()) return;
    Debug::Log("free mode" + std::to_string(ModeSelection::Current().free_mode_index));
    if (auto* body = gameObject()->GetComponent<CharacterController>()) {
        // Nothing in this class restores the former size or enables the controller again.
        body->SetEnabled(false);
        body->radius = 0.35f;
        body->height = 0.9f;
    }
}

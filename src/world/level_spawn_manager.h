#pragma once
#include <vector>

#include "platform/core/Component.h"

// On a level's scenery: creates the level's animals at their placements under
// the scenery's first child, and moves the player to the start.
class level_spawn_manager : public Component {
  public:
    std::vector<Ref<GameObject>> animals_prefeb;    // templates
    std::vector<Ref<GameObject>> animals_position;  // one placement per template
    Ref<GameObject> player;
    Ref<GameObject> player_position;

    void OnEnable() override;
    void References(RefVisitor& v) override;
};

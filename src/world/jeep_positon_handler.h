#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// On the safari jeep: when it is shown, puts the jeep on the current level's
// starting waypoint and starts its drive from there.
class jeep_positon_handler : public Component {
  public:
    Ref<GameObject> jeep;           // carries the WaypointController
    std::vector<int> start_point;   // starting waypoint per level number - 1
    Ref<GameObject> jeep_position;  // child k stands at waypoint k

    // Safari hunting, as the jeep's parts test it: the safari mode, or a free
    // safari variant (the vehicle) whatever the mode.
    static bool SafariHunting();

    void OnEnable() override;
    void References(RefVisitor& v) override {
        v(jeep);
        v(jeep_position);
    }
};

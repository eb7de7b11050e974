#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// A route of the NPC AI kit: the group's children, in child order, are its
// waypoints. Agents and vehicles read wayPoints once the group has started.
class WaypointGroup : public Component {
  public:
    std::vector<Ref<GameObject>> wayPoints;

    void Start() override { Fill(); }
    // Reads the children again (for a group built or changed after it started).
    void Fill();
    void References(RefVisitor& v) override { v(wayPoints); }
};

#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/WaypointGroup.h"

// Steps once along a back-and-forth order of a group's waypoints each time it
// becomes active: 0, 1, ..., n - 1, n - 2, ..., 0, 1, ...
class waypoint_follow : public Component {
  public:
    bool countBackwards = false;
    Ref<WaypointGroup> waypointGroup;
    Ref<GameObject> curWayPoint;

    void OnEnable() override;
    // The waypoint after number curWaypointNumber; currentWaypoint is not used.
    // Null when the group has no waypoints.
    GameObject* PickNextWaypoint(GameObject* currentWaypoint, int curWaypointNumber);
    void References(RefVisitor& v) override {
        v(waypointGroup);
        v(curWayPoint);
    }
};

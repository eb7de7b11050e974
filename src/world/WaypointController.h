#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/kits/WaypointGroup.h"

// Drives its object round a route for ever, on scaled time: it turns towards
// the waypoint it drives to, steps onto it along the straight line and, once
// there, takes the next one, wrapping after the last to waypoint 0.
class WaypointController : public Component {
  public:
    Ref<WaypointGroup> pointGroup;
    Ref<GameObject> targetWaypoint;
    int targetWaypointIndex = 0;
    float minDistance = 0.1f;
    int lastWaypointIndex = 0;  // set when the drive starts
    float movementSpeed = 5.0f;
    float rotationSpeed = 2.0f;

    void Start() override;
    void Update() override;
    void CheckDistanceToWaypoint(float currentDistance);
    void UpdateTargetWaypoint();
    void References(RefVisitor& v) override {
        v(pointGroup);
        v(targetWaypoint);
    }

  private:
    // Waypoint i of the route, or null after one warning when there is none.
    GameObject* Waypoint(int i);
    bool warned_ = false;
};

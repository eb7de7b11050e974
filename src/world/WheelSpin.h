#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// Turns a vehicle's wheels with the ground it covers: each rolls by the
// distance its object moved along its own heading over the wheel's radius,
// and the steering ones turn into the curve it drives. A vehicle that stands
// (or a frozen game) turns nothing.
class WheelSpin : public Component {
  public:
    struct Wheel {
        Ref<GameObject> steer;  // turned about its up axis, when it steers
        Ref<GameObject> spin;   // rolled about its axle (x)
        bool steers = false;
    };
    std::vector<Wheel> wheels;
    float radius = 0.4f;
    float wheelBase = 2.7f;   // between the axles: how far to steer for a curve
    float mostSteer = 25.0f;  // degrees

    float rolled = 0.0f;  // degrees turned so far, forwards
    float steer = 0.0f;   // degrees, to the right

    void LateUpdate() override;
    void References(RefVisitor& v) override;

  private:
    bool placed_ = false;
    glm::vec3 last_{0.0f};
    float lastHeading_ = 0.0f;
};

#include "world/WheelSpin.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

// Farther in one frame is a jump (put on its start), not a drive.
constexpr float kLongestStep = 2.0f;
constexpr float kSteerRate = 6.0f;  // per second, towards the curve's angle

float Heading(const glm::vec3& forward) {
    return std::atan2(forward.x, forward.z);
}

}  // namespace

void WheelSpin::LateUpdate() {
    const Transform& t = transform();
    const glm::vec3 at = t.Position();
    const glm::vec3 forward = t.Forward();
    const float heading = Heading(forward);
    if (!placed_) {
        placed_ = true;
        last_ = at;
        lastHeading_ = heading;
        return;
    }
    const glm::vec3 moved = at - last_;
    float turned = heading - lastHeading_;
    last_ = at;
    lastHeading_ = heading;
    if (!std::isfinite(glm::dot(moved, moved)) || glm::length(moved) > kLongestStep) return;
    const float along = glm::dot(moved, forward);
    if (std::abs(along) < 1e-5f) return;  // standing: the wheels keep their angle
    if (turned > glm::pi<float>()) turned -= glm::two_pi<float>();
    if (turned < -glm::pi<float>()) turned += glm::two_pi<float>();

    rolled = std::fmod(rolled + glm::degrees(along / std::max(radius, 0.01f)), 360.0f);
    // The angle whose circle the vehicle drives: its wheelbase over the radius.
    const float wanted =
        std::clamp(glm::degrees(std::atan(wheelBase * turned / along)), -mostSteer, mostSteer);
    const float dt = static_cast<float>(Time::deltaTime());
    steer += (wanted - steer) * std::min(1.0f, kSteerRate * dt);

    for (Wheel& w : wheels) {
        if (w.spin) w.spin->transform.localRotation = Transform::Euler({rolled, 0, 0});
        if (w.steers && w.steer) w.steer->transform.localRotation = Transform::Euler({0, steer, 0});
    }
}

void WheelSpin::References(RefVisitor& v) {
    for (Wheel& w : wheels) {
        v(w.steer);
        v(w.spin);
    }
}

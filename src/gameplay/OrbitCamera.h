#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/FocusPoint.h"
#include "platform/core/Component.h"

// A camera that orbits a FocusPoint at a fixed distance, turning towards the
// wanted angle with damping. Yaw and pitch are kept apart so the camera never rolls.
class OrbitCamera : public Component {
  public:
    Ref<FocusPoint> _target;
    float _distance = 5.0f;
    float _damping = 2.0f;  // per second; higher turns faster
    glm::quat _pitch{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _yaw{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _targetPosition{0.0f};

    FocusPoint* Target() const { return _target.Get(); }
    void Target(FocusPoint* target) { _target = target; }
    // Degrees about the vertical (yaw) and horizontal (pitch) axis, in [0, 360).
    float Yaw() const;
    void Yaw(float degrees);
    float Pitch() const;
    void Pitch(float degrees);

    // Turns the wanted orbit by these degrees, kept within the target's limits.
    void Move(float yawChange, float pitchChange);
    // Pulls yaw and pitch back onto the target's limits when past them.
    void ApplyConstraints();

    void Awake() override;
    // Late, so the input has moved the orbit and the target has moved this frame.
    void LateUpdate() override;
    void References(RefVisitor& v) override;
};

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;

// Holds its object at a fixed placement in target's space, whatever its own
// parent does: a rifle in view that turns with the head's pitch while it stays
// in the hierarchy that shows and hides it. Applied when enabled and after every
// frame's Update.
class PoseFollow : public Component {
  public:
    Ref<GameObject> target;
    glm::vec3 offset{0.0f};                      // in target's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to target

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
    void References(RefVisitor& v) override { v(target); }
};

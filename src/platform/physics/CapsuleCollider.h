#pragma once
#include "platform/physics/Collider.h"

// A capsule along the object's Y axis; height is end to end, caps included.
class CapsuleCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // local
    float radius = 0.5f;
    float height = 2.0f;

    Shape WorldShape() const override;
    glm::vec3 LocalCenter() const override { return center; }
};

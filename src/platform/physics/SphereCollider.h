#pragma once
#include "platform/physics/Collider.h"

// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // local
    float radius = 0.5f;

    Shape WorldShape() const override;
    glm::vec3 LocalCenter() const override { return center; }
};

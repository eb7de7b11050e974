#pragma once
#include "platform/physics/Collider.h"

// A box. A ground is just a large one: no special class is needed.
class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.0f};  // local
    glm::vec3 size{1.0f};    // local, full size

    Shape WorldShape() const override;
    glm::vec3 LocalCenter() const override { return center; }
};

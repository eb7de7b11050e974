#pragma once
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

// An upright capsule moved only by Move: it slides along walls, climbs steps up
// to stepOffset and slopes up to slopeLimit, and stops on the ground. It is
// blocked by colliders that are neither triggers nor rigid bodies, except those
// on its own object, its parents or its children. isTrigger is ignored.
class CharacterController : public Collider {
  public:
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    glm::vec3 center{0.0f};  // local
    float radius = 0.5f;
    float height = 2.0f;       // end to end, caps included
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;  // gap kept to what it touches

    // Moves the object by motion (world units), as far as the world lets it.
    // Only on an enabled controller of an active object.
    int Move(const glm::vec3& motion);

    bool isGrounded() const { return grounded_; }     // touched ground during the last Move
    glm::vec3 velocity() const { return velocity_; }  // of the last Move
    int collisionFlags() const { return flags_; }     // of the last Move

    Shape WorldShape() const override;
    glm::vec3 LocalCenter() const override { return center; }

  private:
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
    int flags_ = None;
};

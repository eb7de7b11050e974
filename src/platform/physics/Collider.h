#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fresh.h"

// An axis-aligned box in world space.
struct BoundingBox {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    bool Contains(const glm::vec3& point) const;
};

namespace physics_detail {
struct Body;    // the collision world's record of a collider
struct Access;  // the collision world's way in to the components
}  // namespace physics_detail

// A collision volume that follows its object's world placement (position,
// rotation, lossy scale). It is in the collision world while it is enabled on
// an active object; the object's layer and tag come along. Its fields, layer
// and placement are read when it enters and at each Simulate. A trigger reports
// contacts through OnTriggerEnter instead of blocking. A plain Collider has no
// shape and never enters the world.
class Collider : public Component {
  public:
    bool isTrigger = false;

    // The world box around the collider at its object's current placement
    // (zero extents at the object's position for a plain Collider).
    BoundingBox Bounds() const;
    // In the collision world now: rays and contacts can find it.
    bool InWorld() const { return body_.value != nullptr; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    ~Collider() override;

    // The volume in world units, from the collider's fields and its object's lossy scale.
    struct Shape {
        enum class Kind { None, Box, Sphere, Capsule };
        Kind kind = Kind::None;
        glm::vec3 halfExtents{0.0f};  // box
        float radius = 0.0f;          // sphere, capsule
        float halfHeight = 0.0f;      // capsule: half the distance between the cap centres
        bool upright = false;         // along world Y whatever the object's rotation
        bool operator==(const Shape&) const = default;
    };
    virtual Shape WorldShape() const { return {}; }
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }

  private:
    friend struct physics_detail::Access;
    Fresh<physics_detail::Body*> body_;
};

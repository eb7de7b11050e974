/*
 * Turns collider settings into world-space shapes and axis-aligned bounds, and ties membership of
 * the physics world to the component's life. Each WorldShape applies the object's scale, while
 * Bounds adds position and rotation.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

bool BoundingBox::Contains(const glm::vec3& point) const {
    glm::vec3 d = glm::abs(point - center);
    // Points exactly on a face count as inside.
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

BoundingBox Collider::Bounds() const {
    const GameObject* object = gameObject();
    if (!object) return {};
    const Transform& t = object->transform;
    Shape shape = WorldShape();
    BoundingBox box{t.TransformPoint(LocalCenter()), glm::vec3(0.0f)};
    glm::mat3 r = shape.upright ? glm::mat3(1.0f) : glm::mat3_cast(t.Rotation());
    // The absolute rotation matrix sums how far each turned axis reaches along the world axes. A
    // box of half extents 1 turned 45 degrees about Y gets about 1.414 in x and z.
    glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    switch (shape.kind) {
        case Shape::Kind::None:
            box.center = t.Position();
            break;
        case Shape::Kind::Box:
            box.extents = a * shape.halfExtents;
            break;
        case Shape::Kind::Sphere:
            box.extents = glm::vec3(shape.radius);
            break;
        case Shape::Kind::Capsule:
            // Only the inner segment turns; the radius reaches equally far every way. Lying along
            // X with halfHeight 0.5 and radius 0.5, the extents are 1, 0.5, 0.5.
            box.extents = a[1] * shape.halfHeight + glm::vec3(shape.radius);
            break;
    }
    return box;
}

void Collider::OnEnable() {
    PhysicsWorld::Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Remove(*this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Remove(*this);
}

Collider::~Collider() {
    // A world reset frees objects without hooks; leave the world here then.
    if (body_.value) PhysicsWorld::Remove(*this);
}

namespace {
// Absolute values keep sizes positive on mirrored objects.
glm::vec3 Scale(const Component& c) {
    const GameObject* object = c.gameObject();
    return object ? glm::abs(object->transform.LossyScale()) : glm::vec3(1.0f);
}
}  // namespace

Collider::Shape BoxCollider::WorldShape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.halfExtents = glm::abs(size) * Scale(*this) * 0.5f;
    return s;
}

Collider::Shape SphereCollider::WorldShape() const {
    glm::vec3 scale = Scale(*this);
    Shape s;
    s.kind = Shape::Kind::Sphere;
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale 1,
    // 3, 2 gives 1.5.
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

Collider::Shape CapsuleCollider::WorldShape() const {
    glm::vec3 scale = Scale(*this);
    Shape s;
    s.kind = Shape::Kind::Capsule;
    // Y is the capsule's length, so only X and Z widen it.
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    s.halfHeight = std::max(0.0f, std::abs(height) * scale.y * 0.5f - s.radius);
    return s;
}

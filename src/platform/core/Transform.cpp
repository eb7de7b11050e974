/*
 * Turns an object's local position, rotation and scale into world values on demand, and writes
 * world values back as local ones. A local write marks the transform and its descendants; the next
 * read of a world value remakes the cache, parents first. The world setters convert through the
 * parent's current placement, and the moving and aiming methods build on those setters or on the
 * local rotation, which do the marking.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/GameObject.h"

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

void Transform::MarkChanged() {
    changed_ = true;
    for (auto& child : owner_->children()) child->transform.Changed();
}

// Reading the parent's cache first cleans the parent before this transform, so an unmarked
// transform has no marked ancestor. Otherwise a later change above would stop at the marked
// ancestor and never reach this one.
const Transform::WorldCache& Transform::Remake() const {
    const Transform* p = parent();
    const WorldCache* up = p ? &p->Cached() : nullptr;
    const glm::vec3& position = localPosition;
    const glm::quat& rotation = localRotation;
    const glm::vec3& scale = localScale;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                      glm::scale(glm::mat4(1.0f), scale);
    WorldCache& c = cache_;
    c.matrix = up ? up->matrix * local : local;
    c.rotation = up ? up->rotation * rotation : rotation;
    c.position = up ? glm::vec3(up->matrix * glm::vec4(position, 1.0f)) : position;
    // Scales multiply per axis without regard to rotation: under a parent scaled (2, 1, 1), a
    // child turned 90 degrees about Y still reports (2, 1, 1), though its Z axis is the stretched
    // one.
    c.lossyScale = up ? up->lossyScale * scale : scale;
    c.stamp = ++nextStamp_;
    c.inverseMade = false;
    changed_ = false;
    return c;
}

// Inverted at most once per remake, and only when asked for. A zero scale here or above leaves no
// usable inverse.
glm::mat4 Transform::WorldToLocal() const {
    const WorldCache& c = Cached();
    if (!c.inverseMade) {
        cache_.inverse = glm::inverse(c.matrix);
        cache_.inverseMade = true;
    }
    return cache_.inverse;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::quat Transform::Euler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

// X is extracted within -90 to 90 before wrapping, so the same rotation can come back as other
// angles: (100, 0, 0) returns as about (80, 180, 180).
glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Euler(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = Euler(degrees);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

float Transform::Heading() const {
    const glm::vec3 forward = Forward();
    glm::vec2 flat(forward.x, forward.z);
    // Within about 0.06 degrees of vertical the forward direction's own
    // heading is rounding noise; the up direction points along the heading
    // when the object faces down, against it when it faces up.
    if (glm::length(flat) < 1e-3f) {
        const glm::vec3 up = Up() * (forward.y < 0.0f ? 1.0f : -1.0f);
        flat = {up.x, up.z};
    }
    return glm::degrees(std::atan2(flat.x, flat.y));
}

float Transform::Elevation() const {
    return glm::degrees(std::asin(std::clamp(Forward().y, -1.0f, 1.0f)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

void Transform::Translate(const glm::vec3& world) {
    SetPosition(Position() + world);
}

// Multiplying on the right turns about the object's own axes; RotateAround multiplies on the left,
// for world axes.
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    localRotation = glm::normalize(localRotation * Euler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    if (glm::length(dir) < 1e-6f) return;  // looking at itself: keep the rotation
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A direction along up leaves the roll undefined, so within about 0.8 degrees of it +Z serves
    // as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

/*
 * Gives the physics world an upright capsule and passes each Move to it, keeping the result for
 * the getters until the next Move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

Collider::Shape CharacterController::WorldShape() const {
    glm::vec3 scale = gameObject() ? glm::abs(gameObject()->transform.LossyScale()) : glm::vec3(1);
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.upright = true;
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    // halfHeight excludes the caps: height 2 and radius 0.5 at scale 1 give 0.5. A capsule shorter
    // than its caps becomes a sphere.
    s.halfHeight = std::max(0.0f, std::abs(height) * scale.y * 0.5f - s.radius);
    return s;
}

int CharacterController::Move(const glm::vec3& motion) {
    // A refused move leaves the grounded, flags and velocity values of the last one.
    if (!InWorld()) {
        Debug::Warn("CharacterController.Move: the controller is not enabled on an active object");
        return None;
    }
    auto result = PhysicsWorld::Move(*this, motion);
    grounded_ = result.grounded;
    flags_ = result.flags;
    double dt = Time::deltaTime();
    // Velocity comes from the distance really moved, not the one asked for; a frozen frame gives
    // zero.
    velocity_ = dt > 0 ? result.moved / static_cast<float>(dt) : glm::vec3(0.0f);
    return flags_;
}

/*
 * Sums forces and torques by ForceMode for the physics world to take, and attaches or detaches the
 * body as the component is enabled, disabled or destroyed.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    pending_.value.linear[static_cast<int>(mode)] += force;
    pending_.value.any = true;
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    pending_.value.angular[static_cast<int>(mode)] += torque;
    pending_.value.any = true;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Attach(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Detach(*this);
}

void Rigidbody::OnDestroy() {
    PhysicsWorld::Detach(*this);
}

Rigidbody::~Rigidbody() {
    // Covers a component deleted while its body is still set.
    if (body_.value) PhysicsWorld::Detach(*this);
}

/*
 * Forwards the public Physics calls to PhysicsWorld, resolves a hit's objects from its collider,
 * and hooks the simulation into the frame loop.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

void PhysicsWorld::JoinTheFrame() {
    // The static's initializer runs on the first call only, so Add can call this for every
    // collider and the step is still registered once, even after a Reset.
    static const bool joined = [] {
        World::Get().SetStep(World::FramePoint::Physics,
                             [](double scaledDelta) { PhysicsWorld::Simulate(scaledDelta); });
        return true;
    }();
    (void)joined;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

GameObject* RaycastHit::RootObject() const {
    // A hit without a collider gives null here, which is passed on instead of being asked for its
    // root.
    GameObject* object = gameObject();
    return object ? object->root() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit, bool hitTriggers) {
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, hitTriggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, bool hitTriggers) {
    return PhysicsWorld::Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask, bool hitTriggers) {
    return PhysicsWorld::RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

void Physics::Simulate(double scaledDelta) {
    PhysicsWorld::Simulate(scaledDelta);
}

void Physics::Reset() {
    // Gravity is a static that game code can change, so emptying the world alone would carry a
    // changed value over.
    PhysicsWorld::Reset();
    gravity = glm::vec3(0.0f, -9.81f, 0.0f);
}

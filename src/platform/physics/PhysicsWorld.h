#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/Physics.h"

class CharacterController;
class Collider;
class Rigidbody;

// The collision world behind Physics and the collider components, on Bullet.
// Engine internals: game code uses Physics and the components instead.
// Its parts: PhysicsWorld.cpp (bodies and the frame's sync), PhysicsWorldRays.cpp,
// PhysicsWorldTriggers.cpp and PhysicsWorldMove.cpp, sharing PhysicsWorldInternal.h.
class PhysicsWorld {
  public:
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    static void Attach(Rigidbody& body);
    static void Detach(Rigidbody& body);

    static void Simulate(double scaledDelta);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        int layerMask, bool hitTriggers, RaycastHit* hit);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, int layerMask, bool hitTriggers);

    struct MoveResult {
        glm::vec3 moved{0.0f};
        int flags = 0;
        bool grounded = false;
    };
    static MoveResult Move(CharacterController& controller, const glm::vec3& motion);

    static void Reset();

    // Puts Simulate into the frame loop; called when the first body arrives.
    static void JoinTheFrame();
};

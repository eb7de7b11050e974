#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

enum class ForceMode {
    Force,           // newtons, over the frame's time
    Acceleration,    // like Force, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // like Impulse, whatever the mass
};

// Moves its object under gravity and contacts, with the shape of the first
// collider on the same object (without one it does nothing). Meant for small
// loose parts: it does not collide with character controllers and never sleeps.
// Fields are read at each Simulate and velocities written back after it.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;  // kilograms
    float drag = 0.0f;  // per second: velocity falls as exp(-drag * t)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;         // follows its object's transform; pushes, is not pushed
    glm::vec3 velocity{0.0f};         // world, metres per second
    glm::vec3 angularVelocity{0.0f};  // world, radians per second

    // Taken into account at the next Simulate that moves time forward.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    ~Rigidbody() override;

  private:
    friend struct physics_detail::Access;
    struct Pending {
        glm::vec3 linear[4]{};  // by ForceMode
        glm::vec3 angular[4]{};
        bool any = false;
    };
    Fresh<Pending> pending_;
    Fresh<physics_detail::Body*> body_;  // the collider it moves
};

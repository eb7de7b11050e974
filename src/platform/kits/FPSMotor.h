#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"

// The shooter kit's first-person motor. Each frame it turns the body (yaw) and
// the head (pitch) by the look direction, walks the character controller by
// the move input, jumps, applies gravity, and lets the recoil (stun) kick the
// view up, then eases the kick back out so the view returns to where it was
// aimed. Scaled time: it stands still while the game is frozen.
class FPSMotor : public Component {
  public:
    Ref<GameObject> head;      // pitches; the camera and the aim point sit below it
    float Sensitivity = 1.0f;  // degrees per unit of look input
    float MoveSpeed = 5.0f;    // units per second
    float JumpSpeed = 6.0f;
    float Gravity = 20.0f;
    float PitchLimit = 80.0f;
    float StunRecover = 5.0f;    // recoil fades by this per second
    float KickReturn = 8.0f;     // the kick eases back by this share of itself per second...
    float KickReturnMin = 2.0f;  // ...and at least these degrees per second, so it ends
    float BreathSpeed = 2.0f;    // breath follows its target by this per second

    // Inputs, set by the input controller each frame.
    glm::vec2 aimDirection{0.0f};
    bool jumpInput = false;
    float boostMults = 1.0f;
    float breathTarget = 1.0f;              // 1 breathing, 0 held (steadier aim)
    void Move(const glm::vec3& direction);  // local x right, z forward
    // Turns body and head at once so that a view from `from` looks at target.
    void AimFrom(const glm::vec3& from, const glm::vec3& target);

    // State.
    float stun = 0.0f;  // recoil still to kick the view
    float kick = 0.0f;  // degrees of the pitch that recoil lifted, still to ease back
    float breath = 1.0f;
    float yaw = 0.0f, pitch = 0.0f;
    float verticalSpeed = 0.0f;
    glm::vec3 moveInput{0.0f};

    void Awake() override;
    void Update() override;
    void References(RefVisitor& v) override { v(head); }

  private:
    void ReadPlacement();  // takes up a rotation someone else gave body or head
    void ApplyRotation();
    Ref<CharacterController> controller_;
    glm::quat bodyWritten_{0.0f, 0.0f, 0.0f, 0.0f};  // none yet: read the object's own
    glm::quat headWritten_{0.0f, 0.0f, 0.0f, 0.0f};
};

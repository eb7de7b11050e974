#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"

// A free-roaming animal: every few seconds it picks a random point around the
// world origin and either walks there or rests; it falls with its own gravity.
class Enemy : public Component {
  public:
    float GravityMult = 1;
    float Slip = 10;
    float fallvelocity = 0;
    glm::vec3 moveDirection{0.0f};
    Ref<Animation> AnimationObject;
    Ref<Animator> my_animal;
    float Speed = 3;
    float PatolDistance = 200;
    float AiDelayMax = 10;
    float AiDelayMin = 1;
    std::vector<std::string> footstepSound;
    glm::vec3 targetPosition{0.0f};
    std::string RunPose;
    std::string IdlePose;
    std::string attackpose;
    int32_t state = 0;
    float timethink = 0;
    Ref<CharacterController> characterController;
    Ref<GameObject> player;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    // The fall never gets faster than this (units per second before Speed), so
    // an animal that never lands cannot reach an infinite speed.
    static constexpr float kTerminalFall = 500.0f;

    void Awake() override;
    void Update() override;
    void References(RefVisitor& v) override;

  private:
    bool GroundCheck() const;
};

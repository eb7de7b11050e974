#pragma once
#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Animator.h"

// The NPC AI kit's character: it watches the player and, once the player is
// within attackRange, either flees to new_point (should_run) or attacks.
// Patrol and chase come later; the attack routine is the game's (Attack).
class NpcAI : public Component {
  public:
    Ref<GameObject> player;     // who is watched and attacked
    Ref<NavMeshAgent> agent;    // found on the object when empty
    Ref<Animator> animator;     // found on the object when empty
    Ref<AudioSource> voice;     // taunt sound
    Ref<GameObject> new_point;  // where a should_run animal flees to
    float attackRange = 8.0f;
    float walkSpeed = 2.0f;
    float runSpeed = 6.0f;
    float speed = 2.0f;        // the speed it moves at now
    float speedAmount = 1.0f;  // scales speed
    float ShootDelay = 0.5f;   // seconds between the blow and the hit overlay
    float shotDuration = 0.5f;
    bool cancelTauntOnAttack = true;
    bool should_run = false;
    bool attackFinished = true;
    float attackTime = 0.0f;  // game time before which no new attack starts
    int AttacksFired = 0;     // the kit's attack component

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void References(RefVisitor& v) override;

  protected:
    // The attack routine, a timed sequence on game time.
    virtual Sequence Attack();
    // The kit's attack component: the blow itself.
    void FireAttack() { ++AttacksFired; }
    void SetAnimState(int state);

  private:
    glm::vec3 lastPosition_{0.0f};
    bool placed_ = false;  // lastPosition_ is set
};

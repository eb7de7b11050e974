/*
 * Picks the character's action each frame from its flat distance to the player: within attackRange
 * it flees or starts the attack coroutine, beyond it the pose follows the measured movement.
 * attackFinished and attackTime are shared by Update and Attack, so that attacks do not overlap.
 */
#include "platform/kits/NpcAI.h"

#include "platform/core/Time.h"

namespace {
constexpr float kStill = 0.05f;  // units per second below which it stands
}

void NpcAI::Awake() {
    if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
    if (!animator) animator = gameObject()->GetComponent<Animator>();
}

void NpcAI::SetAnimState(int state) {
    if (Animator* a = animator.Get()) a->SetInteger("AnimState", state);
}

void NpcAI::Update() {
    const glm::vec3 here = transform().Position();
    glm::vec3 moved = here - lastPosition_;
    moved.y = 0.0f;
    const bool measured = placed_;
    // Stored before the early returns below, so the next frame's movement spans one frame only.
    lastPosition_ = here;
    placed_ = true;

    GameObject* target = player.Get();
    if (!target) return;
    glm::vec3 toPlayer = target->transform.Position() - here;
    toPlayer.y = 0.0f;
    if (glm::length(toPlayer) < attackRange) {
        NavMeshAgent* legs = agent.Get();
        // Without an enabled agent, a should_run character falls through to the attack.
        if (should_run && legs && legs->enabled()) {
            speed = runSpeed;
            legs->speed = runSpeed * speedAmount;
            legs->isStopped = false;
            if (GameObject* refuge = new_point.Get())
                legs->SetDestination(refuge->transform.Position());
            SetAnimState(2);
        } else if (attackFinished && Time::time() >= attackTime) {
            StartCoroutine(Attack());
        }
        return;
    }
    if (!attackFinished) return;
    const double dt = Time::deltaTime();
    if (!measured || !(dt > 0)) return;  // a frozen frame shows no motion: keep the pose
    const float pace = glm::length(moved) / static_cast<float>(dt);
    // With walkSpeed 2, moving 0.05 units in 0.02 s is a pace of 2.5 and gives state 2.
    SetAnimState(pace > walkSpeed ? 2 : pace > kStill ? 1 : 0);
}

void NpcAI::OnDisable() {
    // Hiding the object ended a running attack: let the next one start.
    if (gameObject() && !gameObject()->activeInHierarchy()) attackFinished = true;
}

void NpcAI::References(RefVisitor& v) {
    v(player);
    v(agent);
    v(animator);
    v(voice);
    v(new_point);
}

Sequence NpcAI::Attack() {
    attackFinished = false;
    FireAttack();
    co_await WaitForSeconds(ShootDelay);
    // The pause counts from the end of the wait: with ShootDelay 0.5, an attack begun at 10 s
    // allows the next from about 12.5 s.
    attackTime = static_cast<float>(Time::time()) + 2.0f;
    attackFinished = true;
}

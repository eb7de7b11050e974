/*
 * Drives an animal that alternates between running to random points and standing. Each Update
 * counts down to the next choice of target and state, checks the ground, turns towards the target,
 * and moves the character controller by a run direction combined with the fall velocity. Both
 * carry over between frames, so non-finite values are cleared before they can reach the controller
 * or persist.
 */
#include "world/Enemy.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void Enemy::Awake() {
    // An Animation already assigned is kept; otherwise the object's own is used, if it has one.
    if (!AnimationObject) AnimationObject = gameObject()->GetComponent<Animation>();
    characterController = gameObject()->GetComponent<CharacterController>();
    if (Animation* clips = AnimationObject.Get()) clips->PlayQueued(IdlePose);
}

// Without a collider the answer is false, whatever the controller says. The ray is cast only when
// the controller does not report ground.
bool Enemy::GroundCheck() const {
    const Collider* body = gameObject()->GetComponent<Collider>();
    if (!body) return false;
    if (const CharacterController* c = characterController.Get(); c && c->isGrounded()) return true;
    // Its own colliders (the controller, the body's parts) are not ground.
    const GameObject* self = gameObject();
    for (const RaycastHit& hit :
         Physics::RaycastAll(body->Bounds().center, {0, -1, 0}, DistanceToGround + 0.1f)) {
        const GameObject* o = hit.gameObject();
        bool own = false;
        // Climbing the parents finds whether the hit belongs to this animal or anything below it;
        // the first hit that doesn't is ground.
        for (; o; o = o->parent())
            if (o == self) own = true;
        if (!own) return true;
    }
    return false;
}

void Enemy::Update() {
    const auto dt = static_cast<float>(Time::deltaTime());
    if (timethink <= 0) {
        const float x = Random::Range(-PatolDistance, PatolDistance);
        const float z = Random::Range(-PatolDistance, PatolDistance);
        targetPosition = {x, 0, z};
        timethink = Random::Range(AiDelayMin, AiDelayMax);
        state = Random::Range(0, 2);
    } else {
        timethink -= dt;
    }
    isGrounded = GroundCheck();

    const glm::vec3 here = transform().Position();
    // Taking the animal's own height keeps the heading level, so it turns without pitching and
    // height doesn't count as distance.
    targetPosition.y = here.y;
    glm::vec3 heading = targetPosition - here;
    const float away = glm::length(heading);
    // Standing on its target it keeps the way it faces and walks nowhere.
    heading = away > 1e-4f && std::isfinite(away) ? heading / away : glm::vec3(0.0f);
    if (heading != glm::vec3(0.0f)) {
        // LookAt serves only to work out the wanted rotation; SetRotation below replaces it with a
        // partial turn.
        const glm::quat was = transform().Rotation();
        transform().LookAt(here + heading);
        const glm::quat wanted = transform().Rotation();
        // A 0.02 s frame covers a tenth of the turn; from 0.2 s the clamp stops it at the target
        // instead of overshooting.
        const float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
        // Nlerp the short way round.
        const glm::quat to = glm::dot(was, wanted) < 0 ? -wanted : wanted;
        // A quaternion and its negative are the same rotation, so flipping the sign above changes
        // the path, not the end.
        transform().SetRotation(
            glm::normalize(glm::quat(was.w + (to.w - was.w) * t, was.x + (to.x - was.x) * t,
                                     was.y + (to.y - was.y) * t, was.z + (to.z - was.z) * t)));
    }

    if (state == 0) {
        if (Animation* clips = AnimationObject.Get()) clips->Play(RunPose);
        if (Animator* a = my_animal.Get()) a->SetInteger("AnimState", 1);
        const float t = std::clamp(dt * Slip, 0.0f, 1.0f);
        moveDirection += (heading - moveDirection) * t;
    } else {
        if (Animation* clips = AnimationObject.Get()) clips->Play(IdlePose);
        if (Animator* a = my_animal.Get()) a->SetInteger("AnimState", 0);
        moveDirection = glm::vec3(0.0f);
    }

    // Never reset on landing: a grounded animal keeps pressing down at its
    // landing speed, and the controller's sweep holds it on the ground.
    if (!std::isfinite(fallvelocity)) fallvelocity = 0;
    // Replaces the y eased above, so Slip affects only the level motion. Speed then scales the
    // fall as well as the run.
    moveDirection.y = fallvelocity;
    if (!Finite(moveDirection)) moveDirection = glm::vec3(0.0f);
    const glm::vec3 motion = moveDirection * Speed * dt;
    if (CharacterController* c = characterController.Get(); c && Finite(motion)) c->Move(motion);

    // Runs after the move, so the new fall velocity first acts next frame. With GravityMult 1, a
    // 0.02 s frame subtracts 1.8.
    if (!isGrounded) {
        const float v = fallvelocity + GravityMult * -90.0f * dt;
        fallvelocity = std::isfinite(v) ? std::clamp(v, -kTerminalFall, kTerminalFall) : 0.0f;
    }
}

void Enemy::References(RefVisitor& v) {
    v(AnimationObject);
    v(my_animal);
    v(characterController);
    v(player);
}

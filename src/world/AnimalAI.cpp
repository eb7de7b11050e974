/*
 * Plays one animal attack as a coroutine: it stops the animal, wounds the player at once, and
 * after ShootDelay shows the hit effect and fires. attackFinished stays false until the final wait
 * ends.
 */
#include "world/AnimalAI.h"

#include "gameplay/DamageManager.h"
#include "gameplay/Gameplay_Manager.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {
constexpr int kBite = 30;
constexpr float kAttackPause = 2.0f;  // seconds before the next attack may start
}  // namespace

Sequence AnimalAI::Attack() {
    Debug::Log("doing attack");
    speedAmount = 0.0f;
    attackFinished = false;
    speed = 0.0f;
    if (agent) agent->isStopped = true;
    if (animator) {
        animator->SetInteger("AnimState", 3);
        animator->SetTrigger("Attack");
    }
    if (player)
        if (auto* health = player->root()->GetComponent<DamageManager>()) health->Wound(kBite);
    co_await WaitForSeconds(ShootDelay);

    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance); hud && hud->hit_effect)
        hud->hit_effect->SetActive(true);
    Debug::Log("attack");
    FireAttack();
    if (cancelTauntOnAttack && voice) voice->Stop();
    // Counted from after the first wait: at time 10 the value is 12. The wait below is separate
    // and varies by up to 0.75 seconds.
    attackTime = static_cast<float>(Time::time()) + kAttackPause;
    co_await WaitForSeconds(ShootDelay + Random::Range(shotDuration, shotDuration + 0.75f));

    attackFinished = true;
    if (animator) animator->SetInteger("AnimState", 0);
}

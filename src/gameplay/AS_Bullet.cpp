/*
 * Reacts when the slow-motion bullet's ray hits something: the HUD shows praise, the bullet
 * changes its look and a delayed call runs after_shot. AfterShot is a free function that holds no
 * pointer to the bullet or the HUD; it looks the HUD up again when it runs.
 */
#include "gameplay/AS_Bullet.h"

#include "gameplay/AutoFire.h"
#include "gameplay/Gameplay_Manager.h"
#include "gameplay/for_active_.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace {
void AfterShot() {
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) hud->after_shot();
}
}  // namespace

void AS_Bullet::wait_for_kill() {
    AfterShot();
}

void AS_Bullet::OnRayHit(const RaycastHit&) {
    Gameplay_Manager* hud = Present(Gameplay_Manager::instance);
    if (hud) hud->ShowKillTag("You Are A Good Hunter", false);
    if (auto* look = gameObject()->GetComponent<for_active_>()) look->after_hit();
    // The distance is the one AutoFire last measured, and it decides nothing but this log line.
    if (AutoFire* aim = Present(AutoFire::instance); aim && aim->distance_ < 50)
        Debug::Log("direct kill");
    // The HUD comes back on the HUD's own clock: the bullet is gone by then.
    if (hud) hud->Invoke("wait_for_kill", 2.0f, AfterShot);
}

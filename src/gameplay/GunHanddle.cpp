/*
 * Keeps one gun of the list in use and passes the player's actions on to it. Start and SwitchGun
 * go through Equip, which moves GunIndex and the guns' Active flags together. The actions look the
 * gun up afresh through CurrentGun, so with an empty list they leave the guns alone.
 */
#include "gameplay/GunHanddle.h"

#include <string>

#include "gameplay/Gameplay_Manager.h"
#include "platform/core/Debug.h"

GunBase* GunHanddle::CurrentGun() const {
    if (GunIndex < 0 || static_cast<size_t>(GunIndex) >= Guns.size()) return nullptr;
    return Guns[static_cast<size_t>(GunIndex)].Get();
}

void GunHanddle::Start() {
    Equip(GunIndex);
}

void GunHanddle::Equip(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Guns.size()) {
        Debug::Warn("GunHanddle: no gun " + std::to_string(index) + " (" +
                    std::to_string(Guns.size()) + " guns)");
        return;
    }
    GunIndex = index;
    for (size_t i = 0; i < Guns.size(); ++i)
        if (Guns[i]) Guns[i]->Active = static_cast<int>(i) == index;
}

void GunHanddle::Shoot() {
    // Emitted before the gun fires, so HitMarker::OnShot notes the animal's health before this
    // shot can lower it.
    onShoot.Emit();
    if (GunBase* gun = CurrentGun()) gun->Shoot();
}

void GunHanddle::Zoom() {
    onZoom.Emit();
    if (GunBase* gun = CurrentGun()) gun->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int step) {
    if (GunBase* gun = CurrentGun()) gun->ZoomDelta(step);
}

void GunHanddle::Reload() {
    onReload.Emit();
    GunBase* gun = CurrentGun();
    if (gun) Debug::Log("reloading");
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) hud->fire_pressed = false;
    if (gun) gun->Reload();
}

void GunHanddle::SwitchGun() {
    if (Guns.empty()) return;
    // With three guns, index 2 gives (2 + 1) % 3 = 0.
    const int next = GunIndex < 0 ? 0 : (GunIndex + 1) % static_cast<int>(Guns.size());
    Equip(next);
}

void GunHanddle::OffsetAdjust(const glm::vec2& step) {
    if (GunBase* gun = CurrentGun()) gun->Offset += step;
}

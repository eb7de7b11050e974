#include "gameplay/GunHanddle.h"

GunBase* GunHanddle::CurrentGun() const {
    return nullptr;
}
void GunHanddle::Shoot() {}
void GunHanddle::Zoom() {}
void GunHanddle::ZoomAdjust(int) {}
void GunHanddle::Reload() {}
void GunHanddle::SwitchGun() {}
void GunHanddle::OffsetAdjust(const glm::vec2&) {}
void GunHanddle::Start() {}
void GunHanddle::Equip(int) {}

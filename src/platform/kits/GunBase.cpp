#include "platform/kits/GunBase.h"

void GunBase::Shoot() {}
void GunBase::Zoom() {}
void GunBase::ZoomDelta(int) {}
void GunBase::ZoomToggle() {}
void GunBase::Reload() {}
void GunBase::Update() {}
void GunBase::References(RefVisitor&) {}

#include "platform/kits/AS_HitReceiver.h"

void AS_HitReceiver::OnHit(const RaycastHit&, AS_BulletBase&) {}
void AS_HitReceiver::KitHit(const RaycastHit&) {}

#include "gameplay/AS_Bullet.h"

void AS_Bullet::wait_for_kill() {}
void AS_Bullet::OnRayHit(const RaycastHit&) {}

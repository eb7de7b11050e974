#include "gameplay/DamageManager.h"

void DamageManager::AfterDead(const std::string&) {}
void DamageManager::Dead() {}
GameObject* DamageManager::HitRoot(const RaycastHit&) {
    return nullptr;
}
GameObject* DamageManager::HitRoot(GameObject*) {
    return nullptr;
}

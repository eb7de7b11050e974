#include "platform/kits/DamageManagerBase.h"

void DamageManagerBase::ApplyDamage(int, const glm::vec3&, GameObject*, float, const std::string&) {
}
void DamageManagerBase::Update() {}
void DamageManagerBase::References(RefVisitor&) {}
GameObject* DamageManagerBase::SpawnDeadBody() {
    return nullptr;
}

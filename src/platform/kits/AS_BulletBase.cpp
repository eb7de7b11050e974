#include "platform/kits/AS_BulletBase.h"

void AS_BulletBase::Awake() {}
void AS_BulletBase::Start() {}
void AS_BulletBase::Update() {}
void AS_BulletBase::RayShoot(const glm::vec3&, const glm::vec3&) {}

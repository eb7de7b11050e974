/*
 * Keeps an object's health and can leave a posed body in its place. ApplyDamage lowers hp and
 * records the hit, and Update calls Dead while hp is below 1. An override of Dead can then use
 * those records and call SpawnDeadBody.
 */
#include "platform/kits/DamageManagerBase.h"

#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SaturatingMath.h"

namespace {
GameObject* ChildNamed(const GameObject& parent, const std::string& name) {
    for (auto& child : parent.children())
        if (!child->IsDestroyed() && child->name == name) return child.get();
    return nullptr;
}

// The copy's bones take the local pose of the bones at the same paths.
void CopyPose(const GameObject& from, GameObject& to) {
    // Matching goes by name, level by level; a bone without a counterpart keeps the template's
    // pose, and so does everything below it. The root is not posed here, as SpawnDeadBody places
    // it.
    for (auto& child : to.children()) {
        if (child->IsDestroyed()) continue;
        GameObject* source = ChildNamed(from, child->name);
        if (!source) continue;
        child->transform.localPosition = source->transform.localPosition;
        child->transform.localRotation = source->transform.localRotation;
        CopyPose(*source, *child);
    }
}
}  // namespace

void DamageManagerBase::ApplyDamage(int damage, const glm::vec3& velocity, GameObject* hitObject,
                                    float distance, const std::string& suffix) {
    // The killing hit's record stays: at hp 30 a hit of 50 leaves -20, and later hits change
    // neither hp nor lastVelocity and the rest.
    if (hp <= 0) return;
    hp = SaturatingSub(hp, damage);
    lastVelocity = velocity;
    lastHit = hitObject;
    distancedamage = distance;
    deadsuffix = suffix;
}

void DamageManagerBase::Update() {
    // Repeats on each update while hp stays below 1, so an override must end the object, restore
    // hp or tolerate being called again.
    if (hp < 1) Dead();
}

void DamageManagerBase::References(RefVisitor& v) {
    v(deadbody);
    v(lastHit);
}

GameObject* DamageManagerBase::SpawnDeadBody() {
    if (deadbody.empty()) return nullptr;
    std::vector<GameObject*> present;
    // The choice is made among templates that still exist, so a lost one cannot be drawn and leave
    // no body.
    for (const auto& entry : deadbody)
        if (GameObject* body = entry.Get()) present.push_back(body);
    if (present.size() != deadbody.size())
        Debug::Warn("DamageManager: " + std::to_string(deadbody.size() - present.size()) + " of " +
                    std::to_string(deadbody.size()) + " dead bodies of " + gameObject()->name +
                    " are gone; skipped");
    if (present.empty()) return nullptr;
    GameObject* chosen =
        present[static_cast<size_t>(Random::Range(0, static_cast<int>(present.size())))];
    GameObject* body = GameObject::Instantiate(*chosen, nullptr);
    body->transform.SetPosition(transform().Position());
    body->transform.SetRotation(transform().Rotation());
    CopyPose(*gameObject(), *body);
    GameObject::Destroy(body, DeadBodyLifeTime);
    return body;
}

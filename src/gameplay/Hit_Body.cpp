/*
 * Turns a bullet's hit on an animal part into praise and damage. Start finds the DamageManager to
 * report to, and OnHit looks up the part's tag, applies its row of the table and hands the hit on
 * to the kit.
 */
#include "gameplay/Hit_Body.h"

#include <string>

#include "gameplay/Gameplay_Manager.h"
#include "gameplay/for_active_.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/kits/AS_BulletBase.h"

namespace {

struct PartHit {
    const char* tag;
    const char* text;  // null: no praise
    int damage;
};

// Matched against the part's tag; an object carries a single tag, so one row at most applies.
// PIGEON is handled apart, in OnHit.
constexpr PartHit kParts[] = {
    {"Body", "Good Shoot", 50},        {"Leg", nullptr, 50},
    {"Head", "Nice  Shoot", 100},      {"Lung", "Owesome shoot", 100},
    {"Heart", "Very Good Shoot", 100},
};

void Praise(const std::string& text) {
    if (Gameplay_Manager* hud = Present(Gameplay_Manager::instance)) hud->ShowKillTag(text, true);
}

}  // namespace

void Hit_Body::OnEnable() {
    instance = std::static_pointer_cast<Hit_Body>(shared_from_this());
}

void Hit_Body::Start() {
    // A manager set beforehand is kept; otherwise the search begins at the animal's root.
    if (damageManage) return;
    if (GameObject* root = DamageManager::HitRoot(gameObject()))
        damageManage = root->GetComponentInChildren<DamageManager>(true);
}

void Hit_Body::OnHit(const RaycastHit& hit, AS_BulletBase& bullet) {
    const float distance = glm::distance(bullet.shootingPoint, hit.point);
    if (for_active_* look = Present(for_active_::instance); look && look->hit_particles)
        look->hit_particles->SetActive(true);
    if (GameObject* root = DamageManager::HitRoot(hit)) Debug::Log(root->name);

    // Falls back on this receiver's own object when the hit names none, so there is always a tag
    // to compare.
    GameObject* part = hit.gameObject() ? hit.gameObject() : gameObject();
    const glm::vec3 velocity = bullet.transform().Forward() * bullet.HitForce;
    auto damage = [&](int amount) {
        damageManage->ApplyDamage(amount, velocity, gameObject(), distance, Suffix);
    };
    if (part->CompareTag("PIGEON") && damageManage) {
        Praise("You Are A Good Hunter");
        damage(100);
    }
    for (const PartHit& p : kParts) {
        if (!part->CompareTag(p.tag) || !damageManage) continue;
        if (p.text) {
            if (part->CompareTag("Body")) Debug::Log("body123");
            Praise(p.text);
        }
        damage(p.damage);
    }
    // Runs for every hit, even one with an unlisted tag or no manager.
    KitHit(hit);
}

void Hit_Body::References(RefVisitor& v) {
    AS_HitReceiver::References(v);
    v(damageManage);
}

/*
 * Moves a bullet and turns each frame's displacement into one hit test. Update advances the
 * position, then hands the stretch from last_ to the new position to RayShoot, which looks for a
 * collider outside the bullet's own objects and tells its receiver. hasHit ends both flight and
 * testing, while a flying bullet's age keeps counting towards its destruction.
 */
#include "platform/kits/AS_BulletBase.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/kits/AS_HitReceiver.h"
#include "platform/kits/AS_Manager.h"
#include "platform/physics/Collider.h"

namespace {
// The walk starts at object itself, so an object counts as within itself; a null object is within
// nothing.
bool Within(const GameObject* ancestor, const GameObject* object) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}
}  // namespace

void AS_BulletBase::Awake() {
    if (AS_Environment* environment = AS_Manager::Environment()) Wind = environment->WindSpeed;
}

void AS_BulletBase::Start() {
    shootingPoint = last_ = transform().Position();
    tracking_ = true;
}

void AS_BulletBase::Update() {
    if (Speed > 0.0f || age_ > 0) {
        // Its life runs on after a hit, so a spent bullet still goes.
        const double dt = RealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        age_ += dt;
        // Summed frame steps can land just under LifeTime, hence the small tolerance; expired_
        // keeps Destroy from being requested again on later frames.
        if (!expired_ && age_ + 1e-9 >= LifeTime) {
            expired_ = true;
            GameObject::Destroy(gameObject());
        }
        if (!hasHit && Speed > 0.0f)
            transform().SetPosition(transform().Position() +
                                    (transform().Forward() * Speed + Wind) *
                                        static_cast<float>(dt));
    }
    if (hasHit) return;
    const glm::vec3 now = transform().Position();
    if (!tracking_) {
        last_ = now;
        tracking_ = true;
        return;
    }
    if (now == last_) return;
    const glm::vec3 from = last_;
    // Advanced before the test, so no member is touched after RayShoot, whose callbacks may do
    // away with the bullet.
    last_ = now;
    RayShoot(from, now);
}

void AS_BulletBase::RayShoot(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    // Written as a negation so that a NaN length is turned away too, before the division below.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const glm::vec3 direction = path / length;
    GameObject* self = gameObject();
    RaycastHit hit;
    if (!Physics::Raycast(from, direction, length, HitLayers, hit)) return;
    if (Within(self, hit.gameObject())) {
        // Its own parts are in the way: the first collider past them.
        bool found = false;
        for (const RaycastHit& h : Physics::RaycastAll(from, direction, length, HitLayers))
            if (!Within(self, h.gameObject())) {
                hit = h;
                found = true;
                break;
            }
        if (!found) return;
    }

    // Set before the callbacks, so the receiver already sees a spent bullet; scenery without a
    // receiver spends it as well.
    hasHit = true;
    GameObject* target = hit.gameObject();
    lastHitName = target ? target->name : std::string();
    Ref<AS_HitReceiver> receiver = target ? target->GetComponent<AS_HitReceiver>() : nullptr;
    if (!receiver) return;  // scenery: the flight ends, nothing is told
    Ref<Collider> collider = hit.collider;
    Ref<AS_BulletBase> alive = this;
    receiver->OnHit(hit, *this);
    // The receiver may have done away with either side.
    if (!alive || !collider) return;
    OnRayHit(hit);
    if (alive) ++HitCount;
}

/*
 * Finds the solid bodies that have begun to overlap a trigger and calls OnTriggerEnter on the
 * components of both objects. DetectTriggers runs a contact test for each live trigger, with
 * OverlapCallback collecting the bodies, and compares the pairs with those of the previous run in
 * w.touching. Pairs are known by entry serials, so a collider that comes back under a new serial
 * counts as new. Notify runs last, once the new pairs are stored.
 */
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"

// Trigger contacts: which overlaps began since the last step, and their hooks.

using namespace physics_detail;

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const Body* self = nullptr;
    std::vector<const Body*> found;

    // Triggers do not meet other triggers, nor colliders of their own object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(proxy);
        return b && b != self && !b->trigger && Live(*b) &&
               b->collider->gameObject() != self->collider->gameObject();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > -1e-4f) return 0;  // faces that only touch do not overlap
        // The pair may arrive in either order, so the other body is whichever is not self.
        const btCollisionObject* other = a->getCollisionObject() == self->object.get()
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
        // One body can report several contact points. This drops repeats in a row, and
        // DetectTriggers removes the rest.
        if (const Body* body = BodyOf(other); body && (found.empty() || found.back() != body))
            found.push_back(body);
        return 0;
    }
};

struct TriggerEvent {
    Ref<Collider> trigger, other;
    uint64_t triggerSerial, otherSerial;
};

// Still the same entry into the world, on an active object.
bool Current(const Ref<Collider>& ref, uint64_t serial) {
    Collider* c = ref.Get();
    Body* b = c ? Access::BodyOf(*c) : nullptr;
    return b && b->serial == serial && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The trigger's side is told first. Both colliders are checked again before each hook, since the
// hook before may have destroyed, removed or deactivated one.
void Notify(const TriggerEvent& e) {
    auto current = [&] {
        return Current(e.trigger, e.triggerSerial) && Current(e.other, e.otherSerial);
    };
    for (int side = 0; side < 2; ++side) {
        if (!current()) return;
        Collider& self = side == 0 ? *e.trigger : *e.other;
        Collider& other = side == 0 ? *e.other : *e.trigger;
        GameObject* object = self.gameObject();
        auto components = object->components();  // hooks may add or remove components
        for (auto& c : components) {
            if (!current()) return;
            // The copied list may still hold components that an earlier hook removed or disabled.
            if (c->IsDestroyed() || !c->isActiveAndEnabled() || c->gameObject() != object) continue;
            c->OnTriggerEnter(other);
        }
    }
}

}  // namespace

void physics_detail::DetectTriggers(CollisionWorld& w) {
    std::vector<std::pair<uint64_t, uint64_t>> touching;
    std::vector<TriggerEvent> events;
    for (auto& b : w.bodies) {
        if (!b->trigger || !Live(*b)) continue;
        OverlapCallback callback;
        callback.self = b.get();
        w.dynamics.contactTest(b->object.get(), callback);
        // By entry order, so that hooks run in the order colliders came.
        auto& found = callback.found;
        std::sort(found.begin(), found.end(),
                  [](const Body* a, const Body* c) { return a->serial < c->serial; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (const Body* other : callback.found) {
            std::pair key{b->serial, other->serial};
            touching.push_back(key);
            // The search needs w.touching sorted, which the sort below ensures for the next run.
            // If it holds (3, 7) and this run finds (3, 7) and (3, 9), only (3, 9) makes an event.
            // A pair that parts drops out of the set and fires again when it next meets.
            if (!std::binary_search(w.touching.begin(), w.touching.end(), key))
                events.push_back({b->collider, other->collider, b->serial, other->serial});
        }
    }
    std::sort(touching.begin(), touching.end());
    w.touching = std::move(touching);
    // Hooks run after the search: they may add, remove or move colliders.
    for (auto& e : events) Notify(e);
}

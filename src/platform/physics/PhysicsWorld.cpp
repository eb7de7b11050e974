#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

struct physics_detail::Body {
    enum class Kind { Static, Controller, Dynamic, Kinematic };

    Collider* collider = nullptr;    // alive while the body exists: it removes itself
    Rigidbody* rigidbody = nullptr;  // likewise; the component moving this body, if any
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Collider::Shape desc;
    Kind kind = Kind::Static;
    bool controller = false;
    bool trigger = false;
    uint32_t layerBit = 0;
    float mass = 0.0f;
    glm::vec3 position{0.0f};  // the collider's pose as last copied to or from its object
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t poseStamp = 0;  // the transform's world stamp when the pose was last read
    uint64_t serial = 0;     // new on every entry into the world
    size_t index = 0;        // in World::bodies
};

struct physics_detail::Access {
    static Body*& BodyOf(Collider& c) { return c.body_.value; }
    static Body*& BodyOf(Rigidbody& r) { return r.body_.value; }
    static Rigidbody::Pending& PendingOf(Rigidbody& r) { return r.pending_.value; }
};

using physics_detail::Access;
using physics_detail::Body;
using Kind = Body::Kind;

namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kMinMass = 1e-4f;
constexpr float kStep = 1.0f / 60.0f;  // longest rigid body step
constexpr int kMaxSubsteps = 8;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A layer outside 0..31 is on no layer: no mask finds it.
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

Pose PoseOf(const Collider& c, bool upright) {
    const Transform& t = c.gameObject()->transform;
    return {t.TransformPoint(c.LocalCenter()),
            upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.Rotation()};
}

btTransform BtTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(Bt(rotation), Bt(position));
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s) {
    using K = Collider::Shape::Kind;
    float radius = std::max(s.radius, kMinSize);
    switch (s.kind) {
        case K::Box: {
            glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(Bt(half));
            // The default 4 cm margin rounds the edges and would eat a small box.
            float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(box->getMargin(), 0.2f * smallest));
            return box;
        }
        case K::Capsule:
            if (s.halfHeight > kMinSize)
                return std::make_unique<btCapsuleShape>(radius, 2.0f * s.halfHeight);
            return std::make_unique<btSphereShape>(radius);
        case K::Sphere:
        case K::None:
            break;
    }
    return std::make_unique<btSphereShape>(radius);
}

// Bullet's collision groups only decide which pairs the rigid body step looks
// at; queries filter by our own layer bits instead.
void FilterOf(const Body& b, int& group, int& mask) {
    using P = btBroadphaseProxy;
    if (b.trigger) {
        group = P::SensorTrigger;  // found by queries only
        mask = 0;
        return;
    }
    switch (b.kind) {
        case Kind::Static:
            group = P::StaticFilter;
            mask = P::DefaultFilter;
            break;
        case Kind::Controller:
            group = P::CharacterFilter;
            mask = 0;
            break;
        case Kind::Dynamic:
            group = P::DefaultFilter;
            mask = P::DefaultFilter | P::StaticFilter | P::KinematicFilter;
            break;
        case Kind::Kinematic:
            group = P::KinematicFilter;
            mask = P::DefaultFilter;
            break;
    }
}

const Body* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<const Body*>(o->getUserPointer()) : nullptr;
}

const Body* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A world reset marks colliders destroyed before it frees them.
bool Live(const Body& b) {
    return !b.collider->IsDestroyed() && b.collider->gameObject();
}

bool Contains(const GameObject* ancestor, const GameObject* object) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// One object's colliders, and those of its parents and children, never collide.
bool Related(const Body* a, const Body* b) {
    if (!a || !b) return false;
    const GameObject* oa = a->collider->gameObject();
    const GameObject* ob = b->collider->gameObject();
    return Contains(oa, ob) || Contains(ob, oa);
}

class Dispatcher final : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && !Related(BodyOf(a), BodyOf(b));
    }
};

// The single-hit ray casts of this frame. Every animal aims along the player's
// sight, casting the very same rays each frame; while the collision world is
// unchanged their answer is too. Whatever changes what a ray sees clears it.
class RayMemo {
  public:
    struct Key {
        glm::vec3 origin, direction;
        float maxDistance;
        int layerMask;
        bool hitTriggers;

        // Bit for bit: -0 is not 0, and a NaN matches itself.
        bool operator==(const Key& k) const {
            auto same = [](float a, float b) {
                return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
            };
            for (int i = 0; i < 3; ++i)
                if (!same(origin[i], k.origin[i]) || !same(direction[i], k.direction[i]))
                    return false;
            return same(maxDistance, k.maxDistance) && layerMask == k.layerMask &&
                   hitTriggers == k.hitTriggers;
        }
    };
    struct Entry {
        Key key;
        bool found;
        RaycastHit hit;
    };

    const Entry* Find(const Key& key) {
        if (frame_ != Time::frameCount()) {
            frame_ = Time::frameCount();
            count_ = 0;
        }
        for (size_t i = 0; i < count_; ++i) {
            if (!(entries_[i].key == key)) continue;
            const Collider* c = entries_[i].hit.collider;
            if (entries_[i].found && (c->IsDestroyed() || !c->InWorld())) {
                count_ = 0;  // only a world reset does this; start afresh
                return nullptr;
            }
            return &entries_[i];
        }
        return nullptr;
    }
    void Store(const Key& key, bool found, const RaycastHit& hit) {
        size_t slot = count_ < kSize ? count_++ : next_++ % kSize;
        entries_[slot] = {key, found, hit};
    }
    void Clear() { count_ = 0; }

  private:
    static constexpr size_t kSize = 8;  // a handful of distinct rays repeat; more only costs
    std::array<Entry, kSize> entries_{};
    size_t count_ = 0, next_ = 0;
    long frame_ = -1;
};

struct World {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btCollisionObject probe;  // a controller's shape at a trial place, outside the world
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::pair<uint64_t, uint64_t>> touching;  // trigger, other; sorted
    uint64_t nextSerial = 1;
    RayMemo rays;

    World() {
        // Static bodies move only in Sync, which updates their boxes itself.
        dynamics.setForceUpdateAllAabbs(false);
    }
    ~World() {
        for (auto& b : bodies) {
            Access::BodyOf(*b->collider) = nullptr;
            if (b->rigidbody) Access::BodyOf(*b->rigidbody) = nullptr;
            dynamics.removeCollisionObject(b->object.get());
        }
    }
};

std::unique_ptr<World> g_world;

World& Get() {
    if (!g_world) g_world = std::make_unique<World>();
    return *g_world;
}

Kind KindOf(const Body& b) {
    if (b.controller) return Kind::Controller;
    if (!b.rigidbody) return Kind::Static;
    return b.rigidbody->isKinematic ? Kind::Kinematic : Kind::Dynamic;
}

float MassOf(const Body& b, Kind kind) {
    return kind == Kind::Dynamic ? std::max(b.rigidbody->mass, kMinMass) : 0.0f;
}

// (Re)creates b's Bullet object for its current kind at its collider's placement.
void Build(World& w, Body& b, const Collider::Shape& desc) {
    w.rays.Clear();
    if (b.object) {
        w.dynamics.removeCollisionObject(b.object.get());
        b.object.reset();
    }
    if (!b.shape || desc != b.desc) {
        b.shape = MakeShape(desc);
        b.desc = desc;
    }
    Collider& c = *b.collider;
    b.trigger = !b.controller && c.isTrigger;
    b.layerBit = LayerBit(c.gameObject()->layer);
    b.kind = KindOf(b);
    b.mass = MassOf(b, b.kind);
    Pose pose = PoseOf(c, b.desc.upright);
    b.position = pose.position;
    b.rotation = pose.rotation;
    btTransform t = BtTransform(pose.position, pose.rotation);
    int group = 0, mask = 0;
    FilterOf(b, group, mask);

    if (b.rigidbody) {
        btVector3 inertia(0, 0, 0);
        if (b.mass > 0) b.shape->calculateLocalInertia(b.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        if (b.kind == Kind::Kinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kind == Kind::Dynamic) {
            // Small fast parts (shells) would pass through thin ground otherwise.
            float size =
                desc.kind == Collider::Shape::Kind::Box
                    ? std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z})
                    : desc.radius;
            body->setCcdMotionThreshold(std::max(size, kMinSize));
            body->setCcdSweptSphereRadius(0.5f * std::max(size, kMinSize));
            body->setLinearVelocity(Bt(b.rigidbody->velocity));
            body->setAngularVelocity(Bt(b.rigidbody->angularVelocity));
        }
        body->setUserPointer(&b);
        w.dynamics.addRigidBody(body.get(), group, mask);
        body->forceActivationState(DISABLE_DEACTIVATION);  // a few short-lived parts: no sleep
        b.object = std::move(body);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(b.shape.get());
        object->setWorldTransform(t);
        int flags = b.kind == Kind::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                               : btCollisionObject::CF_STATIC_OBJECT;
        if (b.trigger || b.controller) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setUserPointer(&b);
        w.dynamics.addCollisionObject(object.get(), group, mask);
        object->forceActivationState(ISLAND_SLEEPING);
        b.object = std::move(object);
    }
}

void Erase(World& w, Body& b) {
    w.rays.Clear();
    Access::BodyOf(*b.collider) = nullptr;
    if (b.rigidbody) Access::BodyOf(*b.rigidbody) = nullptr;
    w.dynamics.removeCollisionObject(b.object.get());
    size_t i = b.index;
    if (i + 1 != w.bodies.size()) {
        std::swap(w.bodies[i], w.bodies.back());
        w.bodies[i]->index = i;
    }
    w.bodies.pop_back();  // frees b
}

// Copies the collider's fields and placement into Bullet.
void Sync(World& w, Body& b) {
    Collider& c = *b.collider;
    if (!Live(b)) return;
    Kind kind = KindOf(b);
    Collider::Shape desc = c.WorldShape();
    if (desc != b.desc || kind != b.kind || MassOf(b, kind) != b.mass ||
        (!b.controller && c.isTrigger) != b.trigger) {
        Build(w, b, desc);
        return;
    }
    b.layerBit = LayerBit(c.gameObject()->layer);
    // Most colliders stand still: an unchanged placement needs no pose.
    const uint64_t stamp = c.gameObject()->transform.WorldStamp();
    if (stamp == b.poseStamp) return;
    b.poseStamp = stamp;
    Pose pose = PoseOf(c, b.desc.upright);
    if (pose.position == b.position && pose.rotation == b.rotation) return;
    // A dynamic body lands here only when game code moved its object: a teleport.
    b.position = pose.position;
    b.rotation = pose.rotation;
    btTransform t = BtTransform(pose.position, pose.rotation);
    b.object->setWorldTransform(t);
    if (kind == Kind::Dynamic) b.object->setInterpolationWorldTransform(t);
    w.dynamics.updateSingleAabb(b.object.get());
}

float Damping(float drag) {
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

void Prepare(Body& b, float dt) {
    auto* body = btRigidBody::upcast(b.object.get());
    Rigidbody& r = *b.rigidbody;
    body->setDamping(Damping(r.drag), Damping(r.angularDrag));
    body->setGravity(r.useGravity ? Bt(Physics::gravity) : btVector3(0, 0, 0));
    glm::vec3 v = r.velocity, av = r.angularVelocity;
    auto& p = Access::PendingOf(r);
    if (p.any) {
        auto at = [](auto& a, ForceMode m) { return a[static_cast<int>(m)]; };
        float inverseMass = 1.0f / b.mass;
        v +=
            (at(p.linear, ForceMode::Force) * inverseMass + at(p.linear, ForceMode::Acceleration)) *
                dt +
            at(p.linear, ForceMode::Impulse) * inverseMass +
            at(p.linear, ForceMode::VelocityChange);
        body->updateInertiaTensor();
        glm::vec3 angularImpulse =
            at(p.angular, ForceMode::Force) * dt + at(p.angular, ForceMode::Impulse);
        av += Glm(body->getInvInertiaTensorWorld() * Bt(angularImpulse)) +
              at(p.angular, ForceMode::Acceleration) * dt +
              at(p.angular, ForceMode::VelocityChange);
        p = {};
    }
    body->setLinearVelocity(Bt(v));
    body->setAngularVelocity(Bt(av));
}

void WriteBack(Body& b) {
    auto* body = btRigidBody::upcast(b.object.get());
    Collider& c = *b.collider;
    Transform& t = c.gameObject()->transform;
    const btTransform& bt = body->getWorldTransform();
    t.SetRotation(Glm(bt.getRotation()));
    // The body's origin is the collider's centre, which may sit off the object's.
    glm::vec3 offset = t.TransformPoint(c.LocalCenter()) - t.Position();
    t.SetPosition(Glm(bt.getOrigin()) - offset);
    b.rigidbody->velocity = Glm(body->getLinearVelocity());
    b.rigidbody->angularVelocity = Glm(body->getAngularVelocity());
    Pose pose = PoseOf(c, false);  // as Sync will read it, so no false teleport
    b.position = pose.position;
    b.rotation = pose.rotation;
}

void Step(World& w, float dt) {
    std::vector<Body*> moving;
    for (auto& b : w.bodies)
        if (b->kind == Kind::Dynamic && Live(*b)) moving.push_back(b.get());
    if (moving.empty()) return;
    for (Body* b : moving) Prepare(*b, dt);
    int steps = std::clamp(static_cast<int>(std::ceil(dt / kStep - 1e-3f)), 1, kMaxSubsteps);
    for (int i = 0; i < steps; ++i) w.dynamics.stepSimulation(dt / static_cast<float>(steps), 0);
    for (Body* b : moving) WriteBack(*b);
}

// ---------------------------------------------------------------- triggers

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const Body* self = nullptr;
    std::vector<const Body*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Body* b = BodyOf(proxy);
        return b && b != self && !b->trigger && Live(*b) &&
               b->collider->gameObject() != self->collider->gameObject();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > -1e-4f) return 0;  // faces that only touch do not overlap
        const btCollisionObject* other = a->getCollisionObject() == self->object.get()
                                             ? b->getCollisionObject()
                                             : a->getCollisionObject();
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
            if (c->IsDestroyed() || !c->isActiveAndEnabled() || c->gameObject() != object) continue;
            c->OnTriggerEnter(other);
        }
    }
}

void DetectTriggers(World& w) {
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
            if (!std::binary_search(w.touching.begin(), w.touching.end(), key))
                events.push_back({b->collider, other->collider, b->serial, other->serial});
        }
    }
    std::sort(touching.begin(), touching.end());
    w.touching = std::move(touching);
    // Hooks run after the search: they may add, remove or move colliders.
    for (auto& e : events) Notify(e);
}

// ---------------------------------------------------------------- queries

// Bullet's broadphase finds the candidates; the shapes are simple enough to
// intersect exactly here, several times faster than its general convex cast and
// without the rounding its collision margin puts on box edges.
struct RayHit {
    float distance;
    glm::vec3 normal;
};

// Entry into a solid sphere; none when the origin is inside or it lies behind.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, RayHit& out) {
    glm::vec3 oc = o - c;
    float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (cc <= 0 || b > 0 || disc < 0) return false;
    float t = -b - std::sqrt(disc);
    out = {std::max(t, 0.0f), (oc + d * t) / r};
    return true;
}

bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, RayHit& out) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
    }
    if (axis < 0 || enter > exit || enter < 0) return false;  // missed, or starts inside
    glm::vec3 n(0.0f);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    out = {enter, n};
    return true;
}

// A capsule from a to b: its side, else the nearer cap.
bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                float r, RayHit& out) {
    glm::vec3 ab = b - a, ao = o - a;
    float abab = glm::dot(ab, ab);
    float along = std::clamp(glm::dot(ao, ab) / abab, 0.0f, 1.0f);
    if (glm::length(ao - ab * along) <= r) return false;  // starts inside
    float abd = glm::dot(ab, d), abao = glm::dot(ab, ao), dao = glm::dot(d, ao);
    float qa = abab - abd * abd;
    float qb = abab * dao - abao * abd;
    float qc = abab * glm::dot(ao, ao) - abao * abao - r * r * abab;
    float h = qb * qb - qa * qc;
    if (qa > 1e-9f && h >= 0) {
        float t = (-qb - std::sqrt(h)) / qa;
        float y = abao + t * abd;
        if (t >= 0 && y > 0 && y < abab) {
            out = {t, (ao + d * t - ab * (y / abab)) / r};
            return true;
        }
    }
    RayHit ha, hb;
    bool hitA = RaySphere(o, d, a, r, ha), hitB = RaySphere(o, d, b, r, hb);
    if (!hitA && !hitB) return false;
    out = hitA && (!hitB || ha.distance < hb.distance) ? ha : hb;
    return true;
}

// The ray (unit direction) against one body where the last Simulate left it.
bool Intersect(const Body& body, const glm::vec3& origin, const glm::vec3& dir, RayHit& out) {
    const btTransform& t = body.object->getWorldTransform();
    glm::vec3 centre = Glm(t.getOrigin());
    const Collider::Shape& s = body.desc;
    float r = std::max(s.radius, kMinSize);
    using K = Collider::Shape::Kind;
    switch (s.kind) {
        case K::Box: {
            glm::quat q = Glm(t.getRotation());
            glm::quat inv = glm::conjugate(q);
            glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
            if (!RayBox(inv * (origin - centre), inv * dir, half, out)) return false;
            out.normal = q * out.normal;
            return true;
        }
        case K::Capsule:
            if (s.halfHeight > kMinSize) {
                glm::vec3 axis = Glm(t.getBasis().getColumn(1)) * s.halfHeight;
                return RayCapsule(origin, dir, centre - axis, centre + axis, r, out);
            }
            return RaySphere(origin, dir, centre, r, out);
        case K::Sphere:
        case K::None:
            break;
    }
    return RaySphere(origin, dir, centre, r, out);
}

// Collects what a ray meets among the bodies accept() takes: the nearest or all.
template <class Accept>
struct RayQuery : btBroadphaseRayCallback {
    RayQuery(const glm::vec3& o, const glm::vec3& d, float len, Accept a)
        : origin(o), dir(d), length(len), accept(a) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }
    glm::vec3 origin, dir;
    float length;
    Accept accept;
    bool all = false;
    std::vector<std::pair<const Body*, RayHit>> hits;  // one, the nearest, unless all

    bool process(const btBroadphaseProxy* proxy) override {
        const Body* b = BodyOf(proxy);
        RayHit h;
        if (!b || !accept(*b) || !Intersect(*b, origin, dir, h) || h.distance > length) return true;
        if (all || hits.empty())
            hits.push_back({b, h});
        else if (h.distance < hits[0].second.distance)
            hits[0] = {b, h};
        return true;
    }
    void Run(btBroadphaseInterface& broadphase) {
        broadphase.rayTest(Bt(origin), Bt(origin + dir * length), *this);
    }
};

struct QueryFilter {
    uint32_t mask = 0;
    bool triggers = false;
    bool operator()(const Body& b) const {
        return (b.layerBit & mask) && (triggers || !b.trigger) && Live(b);
    }
};

struct Segment {
    glm::vec3 origin, dir;
    float length;
};

// The ray cut to the part inside the world's bounds: an endless ray costs no
// more than a short one.
bool MakeSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 Segment& out) {
    if (!g_world || g_world->bodies.empty()) return false;
    float len = glm::length(direction);
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0)) return false;
    glm::vec3 dir = direction / len;
    btVector3 lo, hi;
    g_world->broadphase.getBroadphaseAabb(lo, hi);
    glm::vec3 min = Glm(lo) - glm::vec3(0.1f), max = Glm(hi) + glm::vec3(0.1f);
    float enter = 0.0f, exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        float t0 = (min[i] - origin[i]) / dir[i], t1 = (max[i] - origin[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (enter > exit) return false;
    out = {origin, dir, exit};
    return true;
}

RaycastHit MakeHit(const Segment& s, const Body& b, const RayHit& h) {
    RaycastHit hit;
    hit.collider = b.collider;
    hit.transform = &b.collider->gameObject()->transform;
    hit.point = s.origin + s.dir * h.distance;
    hit.normal = glm::normalize(h.normal);
    hit.distance = h.distance;
    return hit;
}

// ---------------------------------------------------------------- controller

// What stops a controller: neither trigger nor loose part, nor part of its own object.
bool Blocks(const Body& self, const Body* b) {
    return b && b != &self && !b->trigger && b->kind != Kind::Dynamic && Live(*b) &&
           !Related(&self, b);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Body& s)
        : ClosestConvexResultCallback(from, to), self(&s), direction(to - from) {}
    const Body* self;
    btVector3 direction;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*self, BodyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        btVector3 n = worldNormal ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
        if (n.dot(direction) >= 0) return m_closestHitFraction;  // moving away from it
        return ClosestConvexResultCallback::addSingleResult(r, worldNormal);
    }
};

struct DepthCallback : btCollisionWorld::ContactResultCallback {
    const Body* self = nullptr;
    const btCollisionObject* probe = nullptr;
    btVector3 push{0, 0, 0};  // out of the deepest contact
    btScalar deepest = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(*self, BodyOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            btVector3 n =
                a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = n * -deepest;
        }
        return 0;
    }
};

class Mover {
  public:
    Mover(World& w, const Body& self, const CharacterController& c)
        : w_(w),
          self_(self),
          shape_(static_cast<btConvexShape*>(self.shape.get())),
          skin_(std::max(c.skinWidth, 1e-3f)),
          groundY_(std::max(std::cos(glm::radians(std::clamp(c.slopeLimit, 0.0f, 89.0f))), 1e-3f)) {
    }

    int flags = CharacterController::None;
    bool grounded = false;

    // Pushes pos out of whatever it starts inside (something moved into it).
    glm::vec3 Recover(glm::vec3 pos) {
        w_.probe.setCollisionShape(shape_);
        for (int i = 0; i < 4; ++i) {
            w_.probe.setWorldTransform(BtTransform(pos, glm::quat(1, 0, 0, 0)));
            DepthCallback callback;
            callback.self = &self_;
            callback.probe = &w_.probe;
            w_.dynamics.contactTest(&w_.probe, callback);
            if (callback.deepest > -1e-4f) break;
            pos += Glm(callback.push) + Glm(callback.push.normalized()) * skin_;
        }
        return pos;
    }

    // Straight up by distance or until something is in the way; how far it went.
    float Up(glm::vec3& pos, float distance, bool reportCeiling) {
        Hit h = Sweep(pos, pos + glm::vec3(0, distance, 0));
        float travel = h.hit ? std::max(0.0f, h.fraction * distance - skin_) : distance;
        if (h.hit && reportCeiling) flags |= CharacterController::Above;
        pos.y += travel;
        return travel;
    }

    // Down by distance, probing a little further for ground to stand on.
    void Down(glm::vec3& pos, float distance) {
        float probe = distance + 2.0f * skin_;
        Hit h = Sweep(pos, pos - glm::vec3(0, probe, 0));
        if (!h.hit) {
            pos.y -= distance;
            return;
        }
        float travel = std::max(0.0f, h.fraction * probe - skin_);
        pos.y -= travel;
        if (Classify(h)) return;
        // Too steep to stand on: slide down along it with what is left.
        glm::vec3 rest(0, -std::max(0.0f, distance - travel), 0);
        pos = Slide(pos, rest - h.normal * glm::dot(rest, h.normal), true);
    }

    // Along delta, sliding along what it meets; on the way down, ground ends it.
    glm::vec3 Slide(glm::vec3 pos, glm::vec3 delta, bool down) {
        const glm::vec3 wanted = delta;
        for (int i = 0; i < 4; ++i) {
            float len = glm::length(delta);
            if (len < 1e-6f) break;
            Hit h = Sweep(pos, pos + delta);
            if (!h.hit) {
                pos += delta;
                break;
            }
            glm::vec3 dir = delta / len;
            float travel = std::max(0.0f, h.fraction * len - skin_);
            pos += dir * travel;
            glm::vec3 n = h.normal;
            bool ground = Classify(h);
            if (ground && down) break;
            if (!ground && !down) {
                // Walls and steep slopes push sideways only: no climbing them.
                glm::vec3 flat(n.x, 0, n.z);
                if (glm::length(flat) > 1e-4f) n = glm::normalize(flat);
            }
            delta -= dir * travel;
            delta -= n * glm::dot(delta, n);
            if (glm::dot(delta, wanted) <= 0) break;  // cornered: never back out
        }
        return pos;
    }

  private:
    struct Hit {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };

    Hit Sweep(const glm::vec3& from, const glm::vec3& to) {
        if (glm::length(to - from) < 1e-7f) return {};
        SweepCallback callback(Bt(from), Bt(to), self_);
        btTransform a = BtTransform(from, glm::quat(1, 0, 0, 0));
        btTransform b = BtTransform(to, glm::quat(1, 0, 0, 0));
        w_.dynamics.convexSweepTest(shape_, a, b, callback);
        if (!callback.hasHit()) return {};
        glm::vec3 n = Glm(callback.m_hitNormalWorld);
        float nl = glm::length(n);
        return {true, callback.m_closestHitFraction, nl > 0 ? n / nl : glm::vec3(0, 1, 0),
                Glm(callback.m_hitPointWorld)};
    }

    // Ground to stand on. On an edge (a step's) the contact normal leans, so what
    // decides is the face just past the contact point.
    bool Walkable(const Hit& h) {
        if (h.normal.y >= groundY_) return true;
        if (h.normal.y <= 0) return false;
        glm::vec3 inward = -glm::normalize(glm::vec3(h.normal.x, 0, h.normal.z));
        glm::vec3 from = h.point + inward * 0.02f + glm::vec3(0, 0.1f, 0);
        const Body* self = &self_;
        RayQuery ray(from, glm::vec3(0, -1, 0), 0.2f,
                     [self](const Body& b) { return Blocks(*self, &b); });
        ray.Run(w_.broadphase);
        return !ray.hits.empty() && ray.hits[0].second.normal.y >= groundY_;
    }

    // Records the contact; true for ground it can stand on.
    bool Classify(const Hit& h) {
        const glm::vec3& n = h.normal;
        if (Walkable(h)) {
            flags |= CharacterController::Below;
            grounded = true;
            return true;
        }
        flags |= n.y < -0.7f ? CharacterController::Above : CharacterController::Sides;
        return false;
    }

    World& w_;
    const Body& self_;
    btConvexShape* shape_;
    float skin_;
    float groundY_;
};

}  // namespace

// ---------------------------------------------------------------- entry points

void PhysicsWorld::Add(Collider& c) {
    if (Access::BodyOf(c) || c.IsDestroyed() || !c.gameObject()) return;
    JoinTheFrame();
    Collider::Shape desc = c.WorldShape();
    if (desc.kind == Collider::Shape::Kind::None) return;
    World& w = Get();
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.collider = &c;
    b.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    b.serial = w.nextSerial++;
    b.index = w.bodies.size();
    w.bodies.push_back(std::move(owned));
    Access::BodyOf(c) = &b;
    if (!b.controller) {
        Rigidbody* r = c.gameObject()->GetComponent<Rigidbody>();
        if (r && r->isActiveAndEnabled() && !Access::BodyOf(*r)) {
            b.rigidbody = r;
            Access::BodyOf(*r) = &b;
        }
    }
    Build(w, b, desc);
}

void PhysicsWorld::Remove(Collider& c) {
    Body* b = Access::BodyOf(c);
    if (!b) return;
    Rigidbody* r = b->rigidbody;
    Erase(*g_world, *b);
    // Another collider on the object may carry the rigid body on.
    if (r && r->isActiveAndEnabled() && r->gameObject() && r->gameObject()->activeInHierarchy())
        Attach(*r);
}

void PhysicsWorld::Attach(Rigidbody& r) {
    if (Access::BodyOf(r) || !g_world || r.IsDestroyed() || !r.gameObject()) return;
    for (auto& component : r.gameObject()->components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        Body* b = c && !c->IsDestroyed() ? Access::BodyOf(*c) : nullptr;
        if (!b || b->controller || b->rigidbody) continue;
        b->rigidbody = &r;
        Access::BodyOf(r) = b;
        Build(*g_world, *b, b->desc);
        return;
    }
}

void PhysicsWorld::Detach(Rigidbody& r) {
    Body* b = Access::BodyOf(r);
    if (!b) return;
    b->rigidbody = nullptr;
    Access::BodyOf(r) = nullptr;
    if (Live(*b))
        Build(*g_world, *b, b->desc);  // a plain collider again
    else
        Erase(*g_world, *b);  // its collider is on the way out too
}

void PhysicsWorld::Simulate(double scaledDelta) {
    if (!g_world) return;
    World& w = *g_world;
    // The bodies' colliders and objects lie all over memory: ask for them early,
    // the collider first and its object once the collider has arrived.
    const size_t n = w.bodies.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 16 < n) __builtin_prefetch(w.bodies[i + 16]->collider);
        if (i + 8 < n)
            if (GameObject* o = w.bodies[i + 8]->collider->gameObject())
                __builtin_prefetch(&o->transform);
        Sync(w, *w.bodies[i]);
    }
    w.rays.Clear();                  // nothing casts until the step below is done
    if (!(scaledDelta > 0)) return;  // time stands still: nothing moves, nothing begins
    Step(w, static_cast<float>(scaledDelta));
    DetectTriggers(w);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit* hit) {
    if (!g_world) return false;
    RayMemo& memo = g_world->rays;
    const RayMemo::Key key{origin, direction, maxDistance, layerMask, hitTriggers};
    if (const RayMemo::Entry* e = memo.Find(key)) {
        if (e->found && hit) *hit = e->hit;
        return e->found;
    }
    RaycastHit nearest;
    bool found = false;
    if (Segment s; MakeSegment(origin, direction, maxDistance, s)) {
        RayQuery query(s.origin, s.dir, s.length,
                       QueryFilter{static_cast<uint32_t>(layerMask), hitTriggers});
        query.Run(g_world->broadphase);
        if (!query.hits.empty()) {
            nearest = MakeHit(s, *query.hits[0].first, query.hits[0].second);
            found = true;
        }
    }
    memo.Store(key, found, nearest);
    if (found && hit) *hit = nearest;
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Segment s;
    if (!MakeSegment(origin, direction, maxDistance, s)) return hits;
    RayQuery query(s.origin, s.dir, s.length,
                   QueryFilter{static_cast<uint32_t>(layerMask), hitTriggers});
    query.all = true;
    query.Run(g_world->broadphase);
    for (auto& [body, h] : query.hits) hits.push_back(MakeHit(s, *body, h));
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

PhysicsWorld::MoveResult PhysicsWorld::Move(CharacterController& c, const glm::vec3& motion) {
    MoveResult result;
    Body* self = Access::BodyOf(c);
    if (!self || !Live(*self) || !Finite(motion)) return result;
    World& w = *g_world;
    if (Collider::Shape desc = c.WorldShape(); desc != self->desc) Build(w, *self, desc);

    Transform& t = c.gameObject()->transform;
    const glm::vec3 start = t.TransformPoint(c.center);
    Mover mover(w, *self, c);
    glm::vec3 pos = mover.Recover(start);

    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    bool walking = glm::length(horizontal) > 1e-6f;
    float rise = std::max(0.0f, motion.y), fall = std::max(0.0f, -motion.y);
    // Lift by the step height first, so that low obstacles pass underneath.
    float lift = walking && c.isGrounded() ? std::max(0.0f, c.stepOffset) : 0.0f;
    float lifted = 0.0f;
    if (rise + lift > 0) lifted = std::min(lift, mover.Up(pos, rise + lift, rise > 0));
    if (walking) pos = mover.Slide(pos, horizontal, false);
    if (rise == 0 || lifted > 0) mover.Down(pos, lifted + fall);

    t.SetPosition(t.Position() + (pos - start));
    result.moved = pos - start;
    result.flags = mover.flags;
    result.grounded = mover.grounded;
    return result;
}

void PhysicsWorld::Reset() {
    g_world.reset();
}

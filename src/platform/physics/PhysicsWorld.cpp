#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

// Bodies entering and leaving the world, and the once-a-frame sync: colliders
// copied into Bullet, the rigid body step, its result copied back.

using namespace physics_detail;
using Kind = Body::Kind;

std::unique_ptr<CollisionWorld> physics_detail::g_world;

CollisionWorld::CollisionWorld() {
    // Static bodies move only in Sync, which updates their boxes itself.
    dynamics.setForceUpdateAllAabbs(false);
    // A moved box's new pairs are found once, in the step, not at each move:
    // walking animals move seven part boxes a frame. Rays, overlap tests and
    // triggers query the tree itself, so they see every move at once.
    broadphase.m_deferedcollide = true;
}

CollisionWorld::~CollisionWorld() {
    // Components can outlive the world, so their back pointers are nulled and a later Remove
    // returns early. The Bullet objects must leave now: bodies is declared after dynamics and is
    // therefore freed before it.
    for (auto& b : bodies) {
        Access::BodyOf(*b->collider) = nullptr;
        if (b->rigidbody) Access::BodyOf(*b->rigidbody) = nullptr;
        dynamics.removeCollisionObject(b->object.get());
    }
}

namespace {

constexpr float kMinMass = 1e-4f;
constexpr float kStep = 1.0f / 60.0f;  // longest rigid body step
constexpr int kMaxSubsteps = 8;

// A layer outside 0..31 is on no layer: no mask finds it.
uint32_t LayerBit(int layer) {
    // The range test also guards the shift, which is undefined for a negative count or one of 32
    // and more. Layer 2 gives bit value 4.
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

Pose PoseOf(const Collider& c, bool upright) {
    const Transform& t = c.gameObject()->transform;
    // The position is the collider's centre in world space, not the object's origin; WriteBack has
    // to undo that difference. The quaternion takes w first, so this is the identity.
    return {t.TransformPoint(c.LocalCenter()),
            upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.Rotation()};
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
            // With a smallest half extent of 0.05 the margin drops from 0.04 to 0.01; from 0.2
            // upwards the default stays.
            box->setMargin(std::min(box->getMargin(), 0.2f * smallest));
            return box;
        }
        case K::Capsule:
            // Bullet's capsule height is the distance between the cap centres, hence twice
            // halfHeight. When the centres practically coincide, a sphere is the same volume.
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
    // Bullet pairs two objects only if each one's group is in the other's mask. Static and
    // kinematic bodies therefore meet dynamic ones but not each other, and a controller's mask of
    // 0 keeps it out of the step.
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

CollisionWorld& Get() {
    if (!g_world) g_world = std::make_unique<CollisionWorld>();
    return *g_world;
}

Kind KindOf(const Body& b) {
    if (b.controller) return Kind::Controller;
    if (!b.rigidbody) return Kind::Static;
    return b.rigidbody->isKinematic ? Kind::Kinematic : Kind::Dynamic;
}

float MassOf(const Body& b, Kind kind) {
    // Bullet takes mass 0 as a body that forces cannot move, which suits the other kinds. The
    // lower limit keeps a dynamic body from turning static and Prepare from dividing by zero.
    return kind == Kind::Dynamic ? std::max(b.rigidbody->mass, kMinMass) : 0.0f;
}

}  // namespace

void physics_detail::Build(CollisionWorld& w, Body& b, const Collider::Shape& desc) {
    w.rays.Clear();
    // The old object goes before the shape is replaced, because it holds a bare pointer to that
    // shape.
    if (b.object) {
        w.dynamics.removeCollisionObject(b.object.get());
        b.object.reset();
    }
    // A rebuild for a new kind, mass or trigger setting keeps the shape; only different dimensions
    // make a new one.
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
        // There is no motion state, so Sync and WriteBack exchange the transform with the body
        // directly.
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        // Bullet flags a body of mass 0 as static, so that flag has to be swapped for the
        // kinematic one.
        if (b.kind == Kind::Kinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        // Must be set before addRigidBody, which would otherwise give the body the world's
        // gravity; Prepare sets gravity for each body instead.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.kind == Kind::Dynamic) {
            // Small fast parts (shells) would pass through thin ground otherwise.
            float size =
                desc.kind == Collider::Shape::Kind::Box
                    ? std::min({desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z})
                    : desc.radius;
            // A box with half extents 0.5, 0.1, 0.3 is swept once it moves more than 0.1 in a
            // step, using a sphere of radius 0.05.
            body->setCcdMotionThreshold(std::max(size, kMinSize));
            body->setCcdSweptSphereRadius(0.5f * std::max(size, kMinSize));
            // A new Bullet body starts at rest, so a rebuild in mid-flight takes its motion from
            // the component.
            body->setLinearVelocity(Bt(b.rigidbody->velocity));
            body->setAngularVelocity(Bt(b.rigidbody->angularVelocity));
        }
        // BodyOf finds its way back through this pointer. It stays valid when the vector grows or
        // swaps, because bodies holds unique_ptrs and the Body itself does not move.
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
        // With the update of all boxes turned off, Bullet skips sleeping objects, so these cost
        // nothing per step and rely on Sync for their boxes.
        object->forceActivationState(ISLAND_SLEEPING);
        b.object = std::move(object);
    }
}

namespace {

// Frees b, so callers must copy what they still need first. The last body fills the gap: erasing
// index 2 of 5 moves the body at 4 to 2 and corrects its index, so the order of bodies is not
// kept.
void Erase(CollisionWorld& w, Body& b) {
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
void Sync(CollisionWorld& w, Body& b) {
    Collider& c = *b.collider;
    if (!Live(b)) return;
    Kind kind = KindOf(b);
    Collider::Shape desc = c.WorldShape();
    // These are built into the Bullet object and cannot just be copied over. Build reads the layer
    // and pose itself, so nothing is left to do after it.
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
    // WriteBack stores the pose but not the stamp, so a body moved by the last step gets past the
    // stamp test and stops here.
    if (pose.position == b.position && pose.rotation == b.rotation) return;
    // A dynamic body lands here only when game code moved its object: a teleport.
    b.position = pose.position;
    b.rotation = pose.rotation;
    btTransform t = BtTransform(pose.position, pose.rotation);
    b.object->setWorldTransform(t);
    if (kind == Kind::Dynamic) b.object->setInterpolationWorldTransform(t);
    // Queries find candidates by their broadphase boxes, so a moved collider with an old box would
    // be missed.
    w.dynamics.updateSingleAabb(b.object.get());
}

float Damping(float drag) {
    // Bullet scales velocity by (1 - damping)^dt, so this yields exp(-drag * dt) however the frame
    // is split. Drag 1 gives 0.632, and half a second leaves about 61% of the speed. Negative drag
    // counts as 0.
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

void Prepare(Body& b, float dt) {
    auto* body = btRigidBody::upcast(b.object.get());
    Rigidbody& r = *b.rigidbody;
    body->setDamping(Damping(r.drag), Damping(r.angularDrag));
    body->setGravity(r.useGravity ? Bt(Physics::gravity) : btVector3(0, 0, 0));
    // The component's velocities are the starting point and overwrite Bullet's, so changes made by
    // game code since the last step count.
    glm::vec3 v = r.velocity, av = r.angularVelocity;
    auto& p = Access::PendingOf(r);
    if (p.any) {
        auto at = [](auto& a, ForceMode m) { return a[static_cast<int>(m)]; };
        float inverseMass = 1.0f / b.mass;
        // With mass 2 and dt 0.02, a value of 10 adds 0.1 as Force, 0.2 as Acceleration, 5 as
        // Impulse and 10 as VelocityChange.
        v +=
            (at(p.linear, ForceMode::Force) * inverseMass + at(p.linear, ForceMode::Acceleration)) *
                dt +
            at(p.linear, ForceMode::Impulse) * inverseMass +
            at(p.linear, ForceMode::VelocityChange);
        // Sync may have just turned the body, and setting its transform does not refresh the world
        // inertia used below.
        body->updateInertiaTensor();
        glm::vec3 angularImpulse =
            at(p.angular, ForceMode::Force) * dt + at(p.angular, ForceMode::Impulse);
        av += Glm(body->getInvInertiaTensorWorld() * Bt(angularImpulse)) +
              at(p.angular, ForceMode::Acceleration) * dt +
              at(p.angular, ForceMode::VelocityChange);
        // What was gathered is spent in full before the first substep; left in place it would be
        // applied again next frame.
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
    // Rotation goes first because the offset depends on it. With local centre (0, 1, 0), unit
    // scale and a quarter turn about Z, the offset is (-1, 0, 0), so a body at x = 5 puts the
    // object at x = 6.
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

void Step(CollisionWorld& w, float dt) {
    std::vector<Body*> moving;
    for (auto& b : w.bodies)
        if (b->kind == Kind::Dynamic && Live(*b)) moving.push_back(b.get());
    if (moving.empty()) return;
    for (Body* b : moving) Prepare(*b, dt);
    // The small subtraction keeps a frame of just 1/60 s from rounding up to two steps. 0.05 s
    // gives 3 steps; 0.5 s would need 30, is held to 8, and each then covers 0.0625 s. The 0
    // passed below makes Bullet take each step whole, without its own fixed substeps.
    int steps = std::clamp(static_cast<int>(std::ceil(dt / kStep - 1e-3f)), 1, kMaxSubsteps);
    for (int i = 0; i < steps; ++i) w.dynamics.stepSimulation(dt / static_cast<float>(steps), 0);
    for (Body* b : moving) WriteBack(*b);
}

}  // namespace

// ---------------------------------------------------------------- entry points

void PhysicsWorld::Add(Collider& c) {
    if (Access::BodyOf(c) || c.IsDestroyed() || !c.gameObject()) return;
    JoinTheFrame();
    Collider::Shape desc = c.WorldShape();
    // Checked before Get, so a collider without a shape does not bring a world into being.
    if (desc.kind == Collider::Shape::Kind::None) return;
    CollisionWorld& w = Get();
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
        // A rigidbody moves one body only: the first collider to enter takes it, and others on the
        // same object stay static.
        if (r && r->isActiveAndEnabled() && !Access::BodyOf(*r)) {
            b.rigidbody = r;
            Access::BodyOf(*r) = &b;
        }
    }
    // Comes after the links are set, since Build derives kind and mass from them.
    Build(w, b, desc);
}

void PhysicsWorld::Remove(Collider& c) {
    Body* b = Access::BodyOf(c);
    if (!b) return;
    // Read before Erase frees the body. Erase also unlinks c, so Attach cannot pick the same
    // collider again.
    Rigidbody* r = b->rigidbody;
    Erase(*g_world, *b);
    // Another collider on the object may carry the rigid body on.
    if (r && r->isActiveAndEnabled() && r->gameObject() && r->gameObject()->activeInHierarchy())
        Attach(*r);
}

void PhysicsWorld::Attach(Rigidbody& r) {
    // Without a world there is no body to join; Add looks for the rigidbody itself when a collider
    // enters later.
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
    // Both links are cut before Build, which then sees no rigidbody and makes a static object.
    b->rigidbody = nullptr;
    Access::BodyOf(r) = nullptr;
    if (Live(*b))
        Build(*g_world, *b, b->desc);  // a plain collider again
    else
        Erase(*g_world, *b);  // its collider is on the way out too
}

void PhysicsWorld::Simulate(double scaledDelta) {
    if (!g_world) return;
    CollisionWorld& w = *g_world;
    // The bodies' colliders and objects lie all over memory: ask for them early,
    // the collider first and its object once the collider has arrived.
    const size_t n = w.bodies.size();
    // The count can be taken once because Sync may rebuild a body but does not add or remove any.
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

void PhysicsWorld::Reset() {
    // Pending overlaps and the serial counter go with the world; the next Add starts a new one.
    g_world.reset();
}

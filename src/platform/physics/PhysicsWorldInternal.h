#pragma once
// The collision world's own types, shared by the files that implement
// PhysicsWorld. Included by the .cpp files of this folder alone: Bullet stays
// inside hunt_physics.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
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
    size_t index = 0;        // in CollisionWorld::bodies
};

struct physics_detail::Access {
    static Body*& BodyOf(Collider& c) { return c.body_.value; }
    static Body*& BodyOf(Rigidbody& r) { return r.body_.value; }
    static Rigidbody::Pending& PendingOf(Rigidbody& r) { return r.pending_.value; }
};

namespace physics_detail {

inline constexpr float kMinSize = 1e-4f;

inline btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform BtTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(Bt(rotation), Bt(position));
}

inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline const Body* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<const Body*>(o->getUserPointer()) : nullptr;
}

inline const Body* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A world reset marks colliders destroyed before it frees them.
inline bool Live(const Body& b) {
    return !b.collider->IsDestroyed() && b.collider->gameObject();
}

inline bool Contains(const GameObject* ancestor, const GameObject* object) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// One object's colliders, and those of its parents and children, never collide.
inline bool Related(const Body* a, const Body* b) {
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
        bool operator==(const Key& k) const;
    };
    struct Entry {
        Key key;
        bool found;
        RaycastHit hit;
    };

    const Entry* Find(const Key& key);
    void Store(const Key& key, bool found, const RaycastHit& hit);
    void Clear() { count_ = 0; }

  private:
    static constexpr size_t kSize = 8;  // a handful of distinct rays repeat; more only costs
    std::array<Entry, kSize> entries_{};
    size_t count_ = 0, next_ = 0;
    long frame_ = -1;
};

struct CollisionWorld {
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

    CollisionWorld();
    ~CollisionWorld();
};

// Made by the first collider to arrive, emptied by PhysicsWorld::Reset.
extern std::unique_ptr<CollisionWorld> g_world;

// (Re)creates b's Bullet object for its current kind at its collider's placement.
void Build(CollisionWorld& w, Body& b, const Collider::Shape& desc);

// OnTriggerEnter for the trigger overlaps that began since the last call.
void DetectTriggers(CollisionWorld& w);

// Bullet's broadphase finds the candidates; the shapes are simple enough to
// intersect exactly here, several times faster than its general convex cast and
// without the rounding its collision margin puts on box edges.
struct RayHit {
    float distance;
    glm::vec3 normal;
};

// The ray (unit direction) against one body where the last Simulate left it.
bool Intersect(const Body& body, const glm::vec3& origin, const glm::vec3& dir, RayHit& out);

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

}  // namespace physics_detail

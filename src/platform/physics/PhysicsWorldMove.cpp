#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"

// The character controller's move: swept against what blocks it, sliding,
// stepping and standing on ground.

using namespace physics_detail;

namespace {

// What stops a controller: neither trigger nor loose part, nor part of its own object.
bool Blocks(const Body& self, const Body* b) {
    return b && b != &self && !b->trigger && b->kind != Body::Kind::Dynamic && Live(*b) &&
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
    Mover(CollisionWorld& w, const Body& self, const CharacterController& c)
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

    CollisionWorld& w_;
    const Body& self_;
    btConvexShape* shape_;
    float skin_;
    float groundY_;
};

}  // namespace

PhysicsWorld::MoveResult PhysicsWorld::Move(CharacterController& c, const glm::vec3& motion) {
    MoveResult result;
    Body* self = Access::BodyOf(c);
    if (!self || !Live(*self) || !Finite(motion)) return result;
    CollisionWorld& w = *g_world;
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

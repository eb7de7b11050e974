/*
 * Answers ray casts against the bodies of the physics world. MakeSegment normalises the ray and
 * clips its length to the broadphase bounds, then a RayQuery walks the broadphase with a
 * QueryFilter. Intersect is the exact test for one body and picks the box, capsule or sphere maths
 * from its shape. Raycast asks the memo first and stores its answer there, hit or miss; RaycastAll
 * goes past the memo and sorts what it finds. Without a world both report no hit.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"

// Ray queries against the bodies where the last Simulate left them, and the
// memo of this frame's single-hit casts.

using namespace physics_detail;

// Floats are compared by their bits, so a key holding NaN still equals itself and can be found
// again. 0.0 and -0.0 count as different keys, which costs no more than a second cast.
bool RayMemo::Key::operator==(const Key& k) const {
    auto same = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    for (int i = 0; i < 3; ++i)
        if (!same(origin[i], k.origin[i]) || !same(direction[i], k.direction[i])) return false;
    return same(maxDistance, k.maxDistance) && layerMask == k.layerMask &&
           hitTriggers == k.hitTriggers;
}

// Answers hold for one frame: the first lookup after the frame count changes empties the memo. The
// pointer returned leads into entries_, so read it before the next Store, which may overwrite that
// slot.
const RayMemo::Entry* RayMemo::Find(const Key& key) {
    if (frame_ != Time::frameCount()) {
        frame_ = Time::frameCount();
        count_ = 0;
    }
    for (size_t i = 0; i < count_; ++i) {
        if (!(entries_[i].key == key)) continue;
        const Collider* c = entries_[i].hit.collider;
        // found is tested first because a miss is stored without a collider to ask.
        if (entries_[i].found && (c->IsDestroyed() || !c->InWorld())) {
            count_ = 0;  // only a world reset does this; start afresh
            return nullptr;
        }
        return &entries_[i];
    }
    return nullptr;
}

void RayMemo::Store(const Key& key, bool found, const RaycastHit& hit) {
    // Free slots fill first; once full, next_ picks the slot to overwrite in turn. next_ is not
    // reset with count_, which only changes where the next round starts.
    size_t slot = count_ < kSize ? count_++ : next_++ % kSize;
    entries_[slot] = {key, found, hit};
}

namespace {

// Entry into a solid sphere; none when the origin is inside or it lies behind.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, RayHit& out) {
    // Solves |oc + d * t| = r for the smaller t. d must have unit length, as the t * t factor is
    // left out. For o = (0, 0, -5), d = (0, 0, 1), c = 0 and r = 1: b = -5, cc = 24, disc = 1, so
    // t = 4 and the normal is (0, 0, -1).
    glm::vec3 oc = o - c;
    float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (cc <= 0 || b > 0 || disc < 0) return false;
    float t = -b - std::sqrt(disc);
    out = {std::max(t, 0.0f), (oc + d * t) / r};
    return true;
}

// Slab test for a box centred on zero and aligned with the axes. enter is the last slab entered
// and exit the first one left, and the ray hits if enter comes first. With half = 1, o = (-3, 0,
// 0) and d = (1, 0, 0), x gives enter = 2 and exit = 4, y and z set no limit, and the normal is
// (-1, 0, 0).
bool RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, RayHit& out) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab is either outside it for good or not limited by it. Dividing
        // here could give 0 / 0, a NaN.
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
    // The point of the segment nearest the origin. This divides by abab, so a and b must differ;
    // Intersect sends very short capsules to RaySphere instead.
    float along = std::clamp(glm::dot(ao, ab) / abab, 0.0f, 1.0f);
    if (glm::length(ao - ab * along) <= r) return false;  // starts inside
    float abd = glm::dot(ab, d), abao = glm::dot(ab, ao), dao = glm::dot(d, ao);
    // Quadratic for the endless cylinder around ab, multiplied through by abab. For a = (0, -1,
    // 0), b = (0, 1, 0), r = 0.5, o = (-3, 0, 0), d = (1, 0, 0): qa = 4, qb = -12, qc = 35, h = 4
    // and t = 2.5. qa nears zero when the ray runs along the axis, and then only the caps can be
    // hit.
    float qa = abab - abd * abd;
    float qb = abab * dao - abao * abd;
    float qc = abab * glm::dot(ao, ao) - abao * abao - r * r * abab;
    float h = qb * qb - qa * qc;
    if (qa > 1e-9f && h >= 0) {
        float t = (-qb - std::sqrt(h)) / qa;
        // Place of the hit along the axis, from 0 at a to abab at b. Outside that range the
        // cylinder was hit beyond its ends and the caps decide.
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

}  // namespace

bool physics_detail::Intersect(const Body& body, const glm::vec3& origin, const glm::vec3& dir,
                               RayHit& out) {
    const btTransform& t = body.object->getWorldTransform();
    glm::vec3 centre = Glm(t.getOrigin());
    const Collider::Shape& s = body.desc;
    // The sphere and capsule tests divide by the radius, hence the lower bound.
    float r = std::max(s.radius, kMinSize);
    using K = Collider::Shape::Kind;
    switch (s.kind) {
        case K::Box: {
            // The ray is turned into the box's space. A rotation keeps lengths, so the distance
            // holds in the world as it is and only the normal has to be turned back.
            glm::quat q = Glm(t.getRotation());
            glm::quat inv = glm::conjugate(q);
            glm::vec3 half = glm::max(s.halfExtents, glm::vec3(kMinSize));
            if (!RayBox(inv * (origin - centre), inv * dir, half, out)) return false;
            out.normal = q * out.normal;
            return true;
        }
        case K::Capsule:
            if (s.halfHeight > kMinSize) {
                // Column 1 of the basis is the body's local y axis. halfHeight reaches to the
                // centres of the caps, not to their tips.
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

namespace {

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
    // Written as !(maxDistance > 0) so that NaN is refused too. Infinity passes and is cut to the
    // bounds below.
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
    // Only the far end is cut, so distances still count from the caller's origin. With bounds of
    // -10 to 10 on x, widened by 0.1, an endless ray from x = -30 along +x gets enter = 19.9 and a
    // length of 40.1.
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

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit* hit) {
    if (!g_world) return false;
    RayMemo& memo = g_world->rays;
    const RayMemo::Key key{origin, direction, maxDistance, layerMask, hitTriggers};
    if (const RayMemo::Entry* e = memo.Find(key)) {
        // On a miss the caller's hit is left as it was, here and after a fresh cast.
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
    // Misses are stored as well, so repeating one in the same frame does not walk the broadphase
    // again.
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
    // The broadphase does not visit bodies by distance. Hits at equal distance come in no fixed
    // order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

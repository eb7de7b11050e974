#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Camera.h"

namespace {

using nav_detail::AgentState;

constexpr float kMargin = 0.3f;        // kept between two agents' edges
constexpr float kLookAhead = 1.5f;     // how far ahead a walker steers round others
constexpr float kPushSpeed = 1.5f;     // units per second per unit of push
constexpr float kCornerReach = 0.05f;  // a corner this near is passed
constexpr float kTeleport = 0.5f;      // moved by someone else this far: look for the way again
constexpr float kNearViewer = 40.0f;   // within this of the camera, moved every frame
constexpr float kViewCos = 0.5f;       // a cone wider than any view (60 degrees off the axis)
constexpr int kFarEvery = 4;           // frames between moves, far and out of view
constexpr int kRetryFrames = 30;       // off the mesh: look for it again this often
constexpr int kViewerFrames = 60;      // frames between searches for a lost camera
constexpr float kMostBanked = 0.25f;   // seconds a far agent may save up for its next move
const glm::vec3 kSnapReach{2.0f, 4.0f, 2.0f};

struct Crowd {
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshAgent*> queue;  // null where an agent left
    size_t head = 0;
    long lastFrame = -1;
    // The grid of the frame: agents sorted by cell, with their positions and radii.
    std::vector<glm::vec2> at;
    std::vector<float> radius;
    std::vector<uint32_t> cellOf, first, order;
    uint32_t mask = 0;
    float cell = 4.0f;
    // The view, to tell which agents need care every frame.
    Ref<Camera> viewer;
    long viewerFrame = -1000000;
};

Crowd& C() {
    static Crowd crowd;
    return crowd;
}

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

uint32_t Hash(int x, int z, uint32_t mask) {
    return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask;
}

int CellIndex(float v, float cell) {
    return static_cast<int>(std::floor(v / cell));
}

void BuildGrid(Crowd& c) {
    const size_t n = c.agents.size();
    float widest = 0;
    for (size_t i = 0; i < n; ++i) widest = std::max(widest, c.radius[i]);
    c.cell = std::max(4.0f, 2 * widest + kMargin + kLookAhead);
    uint32_t buckets = 16;
    while (buckets < 2 * n) buckets <<= 1;
    c.mask = buckets - 1;
    c.first.assign(buckets + 1, 0);
    c.cellOf.resize(n);
    c.order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        c.cellOf[i] = Hash(CellIndex(c.at[i].x, c.cell), CellIndex(c.at[i].y, c.cell), c.mask);
        ++c.first[c.cellOf[i] + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) c.first[b + 1] += c.first[b];
    std::vector<uint32_t> fill(c.first.begin(), c.first.end() - 1);
    for (size_t i = 0; i < n; ++i) c.order[fill[c.cellOf[i]]++] = static_cast<uint32_t>(i);
}

// Where the agent is pushed by its neighbours, and how far it must step out of
// those it overlaps.
void LookAround(const Crowd& c, size_t i, const glm::vec2& want, AgentState& st,
                glm::vec2& unstick) {
    const glm::vec2 p = c.at[i];
    const float ri = c.radius[i];
    const float wantLength = glm::length(want);
    const glm::vec2 forward = wantLength > 1e-4f ? want / wantLength : glm::vec2(0.0f);
    glm::vec2 push(0.0f);
    const int cx = CellIndex(p.x, c.cell), cz = CellIndex(p.y, c.cell);
    uint32_t seen[9];
    int seenCount = 0;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t b = Hash(cx + dx, cz + dz, c.mask);
            if (std::find(seen, seen + seenCount, b) != seen + seenCount) continue;
            seen[seenCount++] = b;
            for (uint32_t k = c.first[b]; k < c.first[b + 1]; ++k) {
                const uint32_t j = c.order[k];
                if (j == i) continue;
                const glm::vec2 away = p - c.at[j];
                const float touch = ri + c.radius[j];
                const float reach = touch + kMargin;
                const float d2 = glm::dot(away, away);
                if (d2 >= (reach + kLookAhead) * (reach + kLookAhead)) continue;
                const float d = std::sqrt(d2);
                // Two on the same spot part in a direction of their own.
                const glm::vec2 out = d > 1e-4f ? away / d
                                                : glm::vec2(std::cos(static_cast<float>(i)),
                                                            std::sin(static_cast<float>(i)));
                if (d < reach) push += out * ((reach - d) / reach);
                // Half of an overlap each: the other takes its half when it looks.
                if (d < touch) unstick += out * ((touch - d) * 0.5f);
                if (wantLength > 1e-4f) {
                    // Someone ahead: steer to the side it is not on.
                    const glm::vec2 toOther = -away;
                    const float ahead = glm::dot(toOther, forward);
                    const float side = forward.x * toOther.y - forward.y * toOther.x;
                    if (ahead > 0 && std::abs(side) < reach) {
                        const glm::vec2 left{-forward.y, forward.x};
                        // Dead ahead, each keeps to its right, so two meeting part.
                        const float sign = side < 0 ? 1.0f : -1.0f;
                        push +=
                            left * (sign * (1.0f - std::min(1.0f, ahead / (reach + kLookAhead))));
                    }
                }
            }
        }
    st.push = push;
}

// Along the way still to go, on the ground.
float Remaining(const AgentState& st, const glm::vec2& p) {
    if (st.corners.empty()) return 0;
    float left = glm::distance(p, Flat(st.corners[st.corner]));
    for (size_t k = st.corner + 1; k < st.corners.size(); ++k)
        left += glm::distance(Flat(st.corners[k - 1]), Flat(st.corners[k]));
    return left;
}

void Face(Transform& t, const glm::vec2& want, float angularSpeed, float dt) {
    const glm::vec3 f = t.Forward();
    const float yaw = std::atan2(f.x, f.z);
    const float goal = std::atan2(want.x, want.y);
    float turn = std::remainder(goal - yaw, 2 * glm::pi<float>());
    const float most = glm::radians(std::max(0.0f, angularSpeed)) * dt;
    turn = std::clamp(turn, -most, most);
    if (std::abs(turn) < 1e-5f && std::abs(f.y) < 1e-5f) return;
    t.SetRotation(glm::angleAxis(yaw + turn, glm::vec3(0, 1, 0)));
}

void Snap(AgentState& st, const glm::vec3& p) {
    glm::vec3 on;
    NavMesh::PolyRef poly = 0;
    if (NavMesh::Nearest(p, kSnapReach, on, poly)) {
        st.poly = poly;
        NavMesh::Describe(poly, st.outline);
        st.offMesh = false;
    } else {
        st.poly = 0;
        st.offMesh = true;
        st.retry = kRetryFrames;
    }
}

void Steer(Crowd& c, size_t i, NavMeshAgent& a, AgentState& st, float dt, float speed, float stopAt,
           bool walking) {
    Transform& t = a.transform();
    const glm::vec3 pos{c.at[i].x, st.placed.y, c.at[i].y};
    const glm::vec2 p = c.at[i];

    glm::vec2 want(0.0f);
    if (walking && !st.corners.empty()) {
        const float stride = std::max(kCornerReach, speed * dt);
        while (st.corner + 1 < st.corners.size() &&
               glm::distance(p, Flat(st.corners[st.corner])) <= stride)
            ++st.corner;
        const glm::vec2 to = Flat(st.corners[st.corner]) - p;
        const float d = glm::length(to);
        if (st.corner + 1 == st.corners.size()) {
            const float room = d - stopAt;
            if (room > 1e-4f) want = to / d * std::min(speed, room / dt);
        } else if (d > 1e-6f) {
            want = to / d * speed;
        }
    }

    glm::vec2 unstick(0.0f);
    LookAround(c, i, want, st, unstick);
    const float pushSpeed = kPushSpeed * std::max(1.0f, speed);
    glm::vec2 move = (want + st.push * pushSpeed) * dt + unstick;
    const float most = std::max(speed, 1.0f) * 1.5f * dt + glm::length(unstick);
    if (glm::length(move) > most) move *= most / glm::length(move);

    glm::vec3 next = pos + glm::vec3(move.x, 0, move.y);
    if (!st.offMesh) {
        if (st.outline.flat && st.outline.Contains(Flat(next))) {
            next.y = st.outline.height;
        } else {
            NavMesh::PolyRef poly = st.poly;
            next = NavMesh::MoveAlong(poly, pos, next);
            if (poly != st.poly) {
                st.poly = poly;
                NavMesh::Describe(poly, st.outline);
            }
        }
    }
    if (next != pos) t.SetPosition(next);
    if (glm::dot(want, want) > 1e-8f) Face(t, want, a.angularSpeed, dt);
    st.velocity = (next - pos) / dt;
    st.placed = next;

    // Not getting on: look for the way again, or, pressed against others at
    // the end, call it there.
    if (walking && glm::dot(want, want) > 1e-8f) {
        st.stuckClock += dt;
        if (st.stuckClock >= 1.0f) {
            const float left = Remaining(st, Flat(next));
            if (st.stuckLeft - left < 0.25f * speed * st.stuckClock) {
                if (st.corner + 1 == st.corners.size() &&
                    left < stopAt + 2 * a.radius + 2 * kMargin + 0.5f) {
                    st.corners.assign(1, next);
                    st.corner = 0;
                } else {
                    NavCrowd::Ask(a);
                }
            }
            st.stuckClock = 0;
            st.stuckLeft = left;
        }
    } else {
        st.stuckClock = 0;
        st.stuckLeft = Remaining(st, Flat(next));
    }
}

// The search walks the whole scene: done again only when the view is lost, and
// then not more than once a second.
void RefreshViewer(Crowd& c) {
    const long frame = Time::frameCount();
    const Camera* cam = c.viewer.Get();
    if (cam && cam->isActiveAndEnabled()) return;
    if (frame - c.viewerFrame < kViewerFrames) return;
    c.viewer = Camera::Active();
    c.viewerFrame = frame;
}

void Serve(Crowd& c) {
    int budget = NavCrowd::pathBudget;
    std::vector<glm::vec3> corners;
    while (budget > 0 && c.head < c.queue.size()) {
        NavMeshAgent* a = c.queue[c.head++];
        if (!a) continue;
        --budget;
        AgentState& st = nav_detail::AgentStateOf(*a);
        st.queued = false;
        if (!a->hasPath()) continue;
        const glm::vec3 from = a->transform().Position();
        st.requested = a->destination();
        if (NavMesh::FindPath(from, a->destination(), corners) && !corners.empty()) {
            st.corners = corners;
            st.corner = corners.size() > 1 ? 1 : 0;
        } else {
            st.corners.assign(1, a->destination());  // no way found: head straight
            st.corner = 0;
        }
        st.stuckClock = 0;
        st.stuckLeft = Remaining(st, Flat(from));
    }
    // Served entries go once they are half the queue: it never outgrows the crowd much.
    if (c.head == c.queue.size()) {
        c.queue.clear();
        c.head = 0;
    } else if (c.head > c.queue.size() / 2) {
        c.queue.erase(c.queue.begin(), c.queue.begin() + static_cast<std::ptrdiff_t>(c.head));
        c.head = 0;
    }
}

}  // namespace

void NavCrowd::Join(NavMeshAgent& agent) {
    AgentState& st = nav_detail::AgentStateOf(agent);
    if (st.slot >= 0) return;
    Crowd& c = C();
    st.slot = static_cast<int>(c.agents.size());
    st.generation = -1;  // find its place on the mesh first
    c.agents.push_back(&agent);
}

void NavCrowd::Leave(NavMeshAgent& agent) {
    AgentState& st = nav_detail::AgentStateOf(agent);
    Crowd& c = C();
    const auto slot = static_cast<size_t>(st.slot);
    if (st.slot >= 0 && slot < c.agents.size() && c.agents[slot] == &agent) {
        NavMeshAgent* last = c.agents.back();
        c.agents[slot] = last;
        nav_detail::AgentStateOf(*last).slot = st.slot;
        c.agents.pop_back();
    }
    st.slot = -1;
    if (st.queued)
        for (size_t k = c.head; k < c.queue.size(); ++k)
            if (c.queue[k] == &agent) c.queue[k] = nullptr;
    st.queued = false;
}

void NavCrowd::Ask(NavMeshAgent& agent) {
    AgentState& st = nav_detail::AgentStateOf(agent);
    if (st.queued || st.slot < 0) return;
    st.queued = true;
    C().queue.push_back(&agent);
}

void NavCrowd::StepOnce() {
    Crowd& c = C();
    const long frame = Time::frameCount();
    if (frame == c.lastFrame) return;
    c.lastFrame = frame;
    const int generation = NavMesh::generation();
    const size_t n = c.agents.size();

    // Where everyone is: moved by someone else, or new, each finds its place again.
    c.at.resize(n);
    c.radius.resize(n);
    for (size_t i = 0; i < n; ++i) {
        NavMeshAgent& a = *c.agents[i];
        AgentState& st = nav_detail::AgentStateOf(a);
        const glm::vec3 p = a.transform().Position();
        const bool fresh = st.generation != generation;
        if (fresh || glm::distance(p, st.placed) > kTeleport) {
            st.generation = generation;
            st.placed = p;
            Snap(st, p);
            if (a.hasPath()) {
                st.corners.assign(1, a.destination());
                st.corner = 0;
                Ask(a);
            } else {
                st.corners.clear();
            }
        } else if (st.offMesh && --st.retry <= 0) {
            Snap(st, p);
        }
        st.placed = p;
        c.at[i] = Flat(p);
        c.radius[i] = std::max(0.0f, a.radius);
    }
    Serve(c);

    const float dt = static_cast<float>(Time::deltaTime());
    if (!(dt > 0) || n == 0) {
        for (NavMeshAgent* a : c.agents) nav_detail::AgentStateOf(*a).velocity = glm::vec3(0.0f);
        return;
    }
    BuildGrid(c);
    RefreshViewer(c);
    const Camera* cam = c.viewer.Get();
    glm::vec3 eye(0.0f), gaze(0.0f, 0.0f, 1.0f);
    if (cam) {
        eye = cam->transform().Position();
        gaze = cam->transform().Forward();
    }
    for (size_t i = 0; i < n; ++i) {
        NavMeshAgent& a = *c.agents[i];
        AgentState& st = nav_detail::AgentStateOf(a);
        // Out of view and far, nobody sees it step: it moves every few frames, by
        // the time it saved up, and so costs the physics and the drawing less.
        float step = dt;
        if (cam) {
            const glm::vec3 to = st.placed - eye;
            const float d2 = glm::dot(to, to);
            const bool seen =
                d2 < kNearViewer * kNearViewer || glm::dot(to, gaze) > kViewCos * std::sqrt(d2);
            if (!seen) {
                st.banked = std::min(st.banked + dt, kMostBanked);
                if ((static_cast<long>(i) + frame) % kFarEvery != 0) continue;
                step = st.banked;
            } else {
                step = std::min(dt + st.banked, kMostBanked);
            }
            st.banked = 0;
        }
        const bool walking = a.hasPath() && !a.isStopped;
        Steer(c, i, a, st, step, std::max(0.0f, a.speed), std::max(0.0f, a.stoppingDistance),
              walking);
    }
}

size_t NavCrowd::agentCount() {
    return C().agents.size();
}

size_t NavCrowd::waiting() {
    const Crowd& c = C();
    size_t n = 0;
    for (size_t k = c.head; k < c.queue.size(); ++k) n += c.queue[k] != nullptr;
    return n;
}

void NavCrowd::Clear() {
    Crowd& c = C();
    for (NavMeshAgent* a : c.agents) nav_detail::AgentStateOf(*a).slot = -1;
    c = Crowd{};
}

/*
 * Holds where an agent is going and chooses how it gets there. With a mesh and a place in the
 * crowd, Update hands over to NavCrowd, which looks for the way and moves the agent; otherwise the
 * agent walks straight at its destination. Both sides work on the same agent state, so
 * SetDestination, Warp and ResetPath act by changing what the crowd reads in its next step.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavCrowd.h"

namespace nav_detail {
AgentState& AgentStateOf(NavMeshAgent& agent) {
    return agent.state_.value;
}
}  // namespace nav_detail

namespace {
constexpr float kSameWay = 0.1f;  // a destination moved less than this keeps its way
constexpr float kNudge = 1.0f;    // ... and less than this only moves the way's end

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

void NavMeshAgent::SetDestination(const glm::vec3& target) {
    auto& st = state_.value;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        // Warned once, so a caller repeating the mistake each frame does not flood the log.
        if (!st.warned)
            Debug::Warn("NavMeshAgent: " + (gameObject() ? gameObject()->Path() : "an agent") +
                        " was sent to a point that is not finite; it keeps its way");
        st.warned = true;
        return;
    }
    destination_ = target;
    hasPath_ = true;
    // An agent outside the crowd only stores the target: joining makes the crowd's next step place
    // it and ask for its way.
    if (st.slot < 0 || st.queued) return;  // a queued query reads the destination when served
    if (!st.corners.empty()) {
        // Measured from the last target a way was asked for, so small moves add up: two of 0.6 the
        // same way make 1.2, and the second asks again.
        const float moved = Ground(target, st.requested);
        if (moved < kSameWay) return;
        if (moved < kNudge && st.corners.size() > 1) {
            // The crowd steers by x and z alone, so the old height can stay.
            st.corners.back() = {target.x, st.corners.back().y, target.z};
            return;
        }
    }
    // Straight at it until the way is found.
    st.corners.assign(1, target);
    st.corner = 0;
    st.requested = target;
    NavCrowd::Ask(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    const auto& st = state_.value;
    const glm::vec3 here = transform().Position();
    // Ready may build the mesh here; it is tested last, so an agent with no way to measure does
    // not cause that.
    if (st.slot < 0 || st.corners.empty() || !NavMesh::Ready()) return Ground(destination_, here);
    float left = Ground(here, st.corners[st.corner]);
    for (size_t k = st.corner + 1; k < st.corners.size(); ++k)
        left += Ground(st.corners[k - 1], st.corners[k]);
    return left;
}

bool NavMeshAgent::isOnNavMesh() const {
    const auto& st = state_.value;
    // A polygon found in an older build does not count, so this is false after a rebuild until the
    // crowd has placed the agent again.
    return st.slot >= 0 && NavMesh::Ready() && st.generation == NavMesh::generation() &&
           !st.offMesh && st.poly != 0;
}

void NavMeshAgent::Warp(const glm::vec3& position) {
    transform().SetPosition(position);
    auto& st = state_.value;
    // Without this a jump of less than the crowd's 0.5 teleport distance would pass for ordinary
    // movement.
    st.generation = -1;  // find its place and its way again
    st.velocity = glm::vec3(0.0f);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    auto& st = state_.value;
    // A query still queued is left there; the crowd drops it when served, as hasPath_ is false.
    st.corners.clear();
    st.corner = 0;
    st.velocity = glm::vec3(0.0f);
}

void NavMeshAgent::OnEnable() {
    NavCrowd::Join(*this);
}

void NavMeshAgent::OnDisable() {
    NavCrowd::Leave(*this);
    state_.value.velocity = glm::vec3(0.0f);
}

void NavMeshAgent::OnDestroy() {
    NavCrowd::Leave(*this);
}

NavMeshAgent::~NavMeshAgent() {
    // The crowd keeps plain pointers, so an agent must not die while it holds a slot.
    if (state_.value.slot >= 0) NavCrowd::Leave(*this);
}

void NavMeshAgent::Update() {
    if (NavMesh::Ready() && state_.value.slot >= 0) {
        NavCrowd::StepOnce();
        return;
    }
    WalkStraight();
}

// Open ground: straight at the destination.
void NavMeshAgent::WalkStraight() {
    auto& st = state_.value;
    // Cleared first, so each early return below reports a standing agent.
    st.velocity = glm::vec3(0.0f);
    if (!hasPath_ || isStopped) return;
    const float dt = static_cast<float>(Time::deltaTime());
    const float step = speed * dt;
    // Also keeps a zero dt from the division at the end.
    if (step <= 0.0f) return;
    const glm::vec3 here = transform().Position();
    glm::vec3 to = destination_ - here;
    to.y = 0;
    const float left = glm::length(to);
    if (left <= stoppingDistance) return;
    const glm::vec3 dir = to / left;
    // Stops exactly at the stopping distance: with 5 left, a stopping distance of 2 and a step of
    // 4, it moves 3.
    const glm::vec3 next = here + dir * std::min(step, left - stoppingDistance);
    transform().SetPosition(next);
    transform().LookAt(next + dir);
    st.velocity = (next - here) / dt;
}

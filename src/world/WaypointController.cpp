/*
 * Start settles the last index and the first target; after that each Update turns the object, lets
 * CheckDistanceToWaypoint move the target on, and steps towards whichever target is then current.
 * targetWaypointIndex and targetWaypoint belong together, so code that sets the index must call
 * UpdateTargetWaypoint to refresh the target. An empty slot on the route gives a null target, and
 * Update then returns early.
 */
#include "world/WaypointController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace {

size_t RouteSize(const Ref<WaypointGroup>& group) {
    return group ? group->wayPoints.size() : 0;
}

}  // namespace

void WaypointController::Start() {
    // A group that has not started yet has not read its children.
    if (WaypointGroup* group = pointGroup.Get(); group && group->wayPoints.empty()) group->Fill();
    // An empty or absent route gives -1, which makes the range test below hold for every index.
    lastWaypointIndex = static_cast<int>(RouteSize(pointGroup)) - 1;
    if (targetWaypointIndex < 0 || targetWaypointIndex > lastWaypointIndex) {
        if (lastWaypointIndex >= 0)
            Debug::Warn("WaypointController: waypoint " + std::to_string(targetWaypointIndex) +
                        " is not on the route of " + std::to_string(lastWaypointIndex + 1) +
                        ", starting from waypoint 0");
        targetWaypointIndex = 0;
    }
    targetWaypoint = Waypoint(targetWaypointIndex);
}

GameObject* WaypointController::Waypoint(int i) {
    if (i >= 0 && static_cast<size_t>(i) < RouteSize(pointGroup))
        if (GameObject* w = pointGroup->wayPoints[static_cast<size_t>(i)].Get()) return w;
    // Every frame would ask again: one line says the vehicle stands for want of a route.
    if (!warned_)
        Debug::Warn("WaypointController on " + (gameObject() ? gameObject()->name : "?") +
                    ": no waypoint " + std::to_string(i) + " on its route, it stands still");
    warned_ = true;
    return nullptr;
}

void WaypointController::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    if (!(dt > 0.0f)) return;  // frozen or paused: the vehicle stands
    GameObject* target = targetWaypoint.Get();
    if (!target) return;
    Transform& t = transform();

    const glm::vec3 toTarget = target->transform.Position() - t.Position();
    if (glm::length(toTarget) > 1e-6f) {
        glm::vec3 up{0, 1, 0};
        const glm::vec3 dir = glm::normalize(toTarget);
        // Facing almost straight up or down, the usual up axis is parallel to the view and fixes
        // no roll, so z takes its place.
        if (std::abs(glm::dot(dir, up)) > 0.9999f) up = {0, 0, 1};
        const glm::quat wanted = glm::quatLookAtLH(dir, up);
        // The factor is a share of the remaining turn: 2 * 0.02 s closes 4% of it. The clamp keeps
        // a long frame from turning too far.
        t.SetRotation(glm::slerp(t.Rotation(), wanted, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
    }

    CheckDistanceToWaypoint(glm::length(toTarget));
    // The check may have changed the target or found none, so it is read again before the step.
    target = targetWaypoint.Get();
    if (!target) return;

    const glm::vec3 from = t.Position();
    const glm::vec3 to = target->transform.Position();
    const float left = glm::length(to - from);
    const float step = std::max(0.0f, movementSpeed * dt);
    // A gap of zero takes the first branch and never reaches the division.
    t.SetPosition(left <= step || left <= 0.0f ? to : from + (to - from) * (step / left));
}

void WaypointController::CheckDistanceToWaypoint(float currentDistance) {
    if (currentDistance > minDistance) return;
    ++targetWaypointIndex;
    UpdateTargetWaypoint();
}

void WaypointController::UpdateTargetWaypoint() {
    if (targetWaypointIndex > lastWaypointIndex) targetWaypointIndex = 0;
    targetWaypoint = Waypoint(targetWaypointIndex);
}

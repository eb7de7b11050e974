/*
 * Moves the object in a straight line over the ground plane, a step each frame, until it is within
 * stoppingDistance. Height is ignored in both distance and direction.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <glm/gtx/norm.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void NavMeshAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    hasPath_ = true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    glm::vec3 to = destination_ - transform().Position();
    to.y = 0;
    return glm::length(to);
}

void NavMeshAgent::Update() {
    if (!hasPath_ || isStopped) return;
    const float step = speed * static_cast<float>(Time::deltaTime());
    if (step <= 0.0f) return;
    const glm::vec3 here = transform().Position();
    glm::vec3 to = destination_ - here;
    to.y = 0;
    const float left = glm::length(to);
    // With a stoppingDistance of zero or more, this also keeps a zero length out of the division
    // below.
    if (left <= stoppingDistance) return;
    const glm::vec3 dir = to / left;
    // With 0.6 left, a stoppingDistance of 0.5 and a step of 0.2, it moves only 0.1.
    transform().SetPosition(here + dir * std::min(step, left - stoppingDistance));
    transform().LookAt(transform().Position() + dir);
}

#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

// Walks its object towards a destination on scaled time. The ground is taken
// as open: the agent goes straight, turning to face where it goes.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;  // units per second
    float stoppingDistance = 0.5f;
    bool isStopped = false;

    void SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    float remainingDistance() const;
    void Update() override;

  private:
    glm::vec3 destination_{0.0f};
    bool hasPath_ = false;
};

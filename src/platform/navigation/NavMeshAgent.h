#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fresh.h"
#include "platform/navigation/NavMesh.h"

class NavMeshAgent;

namespace nav_detail {
// Where an agent is on the mesh and the way it follows.
struct AgentState {
    int slot = -1;        // in the crowd
    int generation = -1;  // of the mesh that poly and the path belong to
    NavMesh::PolyRef poly = 0;
    NavMesh::Outline outline;        // of poly
    std::vector<glm::vec3> corners;  // the way to the destination, from the start
    size_t corner = 0;               // the one walked to
    glm::vec3 requested{0.0f};       // the destination the way was asked for
    glm::vec3 placed{0.0f};          // the position the crowd last wrote
    glm::vec3 velocity{0.0f};
    glm::vec2 push{0.0f};  // away from neighbours, kept between looks around
    float stuckClock = 0, stuckLeft = 0;
    float banked = 0;     // seconds of movement saved up while out of view
    int retry = 0;        // frames before looking for the mesh again, when off it
    bool queued = false;  // a path query waits in the crowd's queue
    bool offMesh = false;
    bool warned = false;  // a bad destination was reported
};
AgentState& AgentStateOf(NavMeshAgent& agent);
}  // namespace nav_detail

// Walks its object towards a destination on scaled time, turning to face where
// it goes. On a scene's navigation mesh it follows the shortest way around
// obstacles and keeps apart from other agents (NavCrowd); with no mesh it goes
// straight over open ground.
class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;  // units per second
    float stoppingDistance = 0.5f;
    bool isStopped = false;
    float angularSpeed = 360.0f;  // degrees per second, on the mesh
    float radius = 0.5f;          // kept clear of other agents

    void SetDestination(const glm::vec3& target);
    const glm::vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    // Along the way still to go (straight, while the way is being looked for).
    float remainingDistance() const;
    // The way is asked for and not found yet; the agent heads straight meanwhile.
    bool pathPending() const { return state_.value.queued; }
    bool isOnNavMesh() const;
    glm::vec3 velocity() const { return state_.value.velocity; }
    // Puts the agent somewhere else at once; its way is looked for again from there.
    void Warp(const glm::vec3& position);
    // Forgets the destination: the agent stands.
    void ResetPath();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    ~NavMeshAgent() override;

  private:
    friend nav_detail::AgentState& nav_detail::AgentStateOf(NavMeshAgent& agent);
    void WalkStraight();

    glm::vec3 destination_{0.0f};
    bool hasPath_ = false;
    Fresh<nav_detail::AgentState> state_;  // a copied agent starts afresh
};

#pragma once
#include <cstddef>

#include "platform/core/StaticState.h"

class NavMeshAgent;

// Moves every agent on the navigation mesh, once a frame: the path queries
// waiting in its queue (a few a frame, so a crowd given new destinations at
// once is served over several frames), then each agent along its way, kept
// apart from its neighbours (found through a uniform grid), kept on the mesh
// and turned to face where it goes. Agents far and out of view move every few
// frames, by the time they saved up.
class NavCrowd {
  public:
    static inline int pathBudget = 48;  // path queries a frame

    static void Join(NavMeshAgent& agent);
    static void Leave(NavMeshAgent& agent);
    // The agent's way is to be looked for (again).
    static void Ask(NavMeshAgent& agent);
    // The crowd's frame; every agent calls it, the first of a frame runs it.
    static void StepOnce();

    static size_t agentCount();
    static size_t waiting();  // path queries queued

  private:
    static void Clear();
    static inline StaticReset reset_{[] {
        pathBudget = 48;
        Clear();
    }};
};

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/StaticState.h"

struct NavMeshSettings {
    float agentRadius = 0.5f;  // how far the mesh keeps from walls
    float agentHeight = 2.0f;  // headroom needed
    float agentClimb = 0.4f;   // highest step
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.4f;     // voxels across
    float cellHeight = 0.2f;
    float tileSize = 16.0f;     // world units on a side, a whole number of cells
    float maxHalfExtent = 512;  // the mesh covers at most this far from the origin
};

// The walkable surface of the active scene, made from its static colliders
// (non-trigger colliders that no agent, character controller or rigid body
// carries) the first time an agent needs it after a scene load. It is cut in
// square tiles: a tile of plain flat ground is one polygon, a tile with anything
// else on it is voxelised. A scene without such ground has no mesh, and agents
// walk straight.
class NavMesh {
  public:
    using PolyRef = uint32_t;  // 0: none

    using Settings = NavMeshSettings;
    static inline Settings settings;

    // Builds the mesh when the scene was loaded (or Invalidate called) since the
    // last build. False when the scene has no navigable ground.
    static bool Ready();
    // The static world changed: build again when next asked.
    static void Invalidate();
    // Bumped at every build: a PolyRef of an older build means nothing.
    static int generation();
    static double lastBuildMilliseconds();
    static int tileCount();

    // The point of the mesh nearest to p within reach (half sizes of a box around p).
    static bool Nearest(const glm::vec3& p, const glm::vec3& reach, glm::vec3& onMesh,
                        PolyRef& poly);
    // Corners of the shortest way from start to end over the mesh: the first is
    // start on the mesh, the last end or, when end cannot be reached, the nearest
    // reachable point to it. False when start or end is not near the mesh.
    static bool FindPath(const glm::vec3& start, const glm::vec3& end,
                         std::vector<glm::vec3>& corners);
    // From a point on poly towards to, sliding along the mesh's outer edges; poly
    // becomes the one reached and the result stands on the mesh.
    static glm::vec3 MoveAlong(PolyRef& poly, const glm::vec3& from, const glm::vec3& to);

    // A polygon's outline seen from above, for the cheap test "still inside?".
    struct Outline {
        glm::vec2 corners[6];
        int count = 0;
        float height = 0;   // of the whole polygon when flat
        bool flat = false;  // level, with no detail inside: height holds everywhere
        bool Contains(const glm::vec2& p) const;
    };
    static bool Describe(PolyRef poly, Outline& outline);

  private:
    static inline StaticReset reset_{[] {
        settings = Settings{};
        Invalidate();
    }};
};

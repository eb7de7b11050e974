#pragma once
// The navigation mesh's Detour state, shared by NavMesh.cpp (queries) and
// NavMeshBuild.cpp (the build). Nothing outside this folder sees Detour.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "platform/navigation/NavMesh.h"

namespace nav_detail {

static_assert(sizeof(dtPolyRef) == sizeof(NavMesh::PolyRef));

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct MeshState {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query;
    dtQueryFilter filter;
    long builtForLoad = -1;  // World::loads() at the build; -1: build when asked
    bool ready = false;
    int generation = 0;
    int tiles = 0;
    double buildMs = 0;
};
MeshState& State();

// Builds the mesh of the active scene into state (empty when it has no ground).
void Build(MeshState& state);

}  // namespace nav_detail

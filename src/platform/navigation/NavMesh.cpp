/*
 * Keeps one navigation mesh for the whole program and answers questions about it through Detour.
 * Ready has to run first: it builds the mesh when needed, while the queries only test the ready
 * flag and until then fail or hand their input back. A path takes two passes, first a corridor of
 * polygons, then the corners of the shortest line through it. Describe and Contains let a caller
 * skip the mesh query while it stays inside one level polygon.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/navigation/NavMeshInternal.h"

namespace nav_detail {

MeshState& State() {
    static MeshState state;
    return state;
}

}  // namespace nav_detail

using nav_detail::State;

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
constexpr int kMaxVisited = 16;
// Half sizes: the box searched round each end of a path is 8 units across and 16 high.
const glm::vec3 kPathReach{4.0f, 8.0f, 4.0f};

const float* F(const glm::vec3& v) {
    return &v.x;
}

}  // namespace

bool NavMesh::Ready() {
    auto& s = State();
    const long loads = World::Get().loads();
    if (s.builtForLoad != loads) {
        // Marked before building, so a scene that yields no mesh is not built again on every call.
        s.builtForLoad = loads;
        nav_detail::Build(s);
        // Bumped even when the build gives no mesh, since references into the former one are dead
        // either way.
        ++s.generation;
    }
    return s.ready;
}

void NavMesh::Invalidate() {
    auto& s = State();
    s.builtForLoad = -1;
    s.ready = false;
    // The query points into the mesh, so it goes first.
    s.query.reset();
    s.mesh.reset();
    s.tiles = 0;
}

int NavMesh::generation() {
    return State().generation;
}

double NavMesh::lastBuildMilliseconds() {
    return State().buildMs;
}

int NavMesh::tileCount() {
    return State().tiles;
}

bool NavMesh::Nearest(const glm::vec3& p, const glm::vec3& reach, glm::vec3& onMesh,
                      PolyRef& poly) {
    auto& s = State();
    poly = 0;
    if (!s.ready) return false;
    float at[3];
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when it finds no polygon in the box, hence the
    // second test.
    if (dtStatusFailed(s.query->findNearestPoly(F(p), F(reach), &s.filter, &ref, at)) || !ref)
        return false;
    poly = ref;
    onMesh = {at[0], at[1], at[2]};
    return true;
}

bool NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end,
                       std::vector<glm::vec3>& corners) {
    corners.clear();
    auto& s = State();
    glm::vec3 from, to;
    PolyRef startRef, endRef;
    if (!Nearest(start, kPathReach, from, startRef) || !Nearest(end, kPathReach, to, endRef))
        return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(s.query->findPath(startRef, endRef, F(from), F(to), &s.filter, path, &count,
                                         kMaxPathPolys)) ||
        count == 0)
        return false;
    if (path[count - 1] != endRef) {
        // Out of reach (or too far for one query): go as near as the corridor allows.
        float near[3];
        if (dtStatusSucceed(s.query->closestPointOnPoly(path[count - 1], F(to), near, nullptr)))
            to = {near[0], near[1], near[2]};
    }
    float straight[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(s.query->findStraightPath(F(from), F(to), path, count, straight, nullptr,
                                                 nullptr, &n, kMaxCorners, 0)) ||
        n == 0)
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return true;
}

glm::vec3 NavMesh::MoveAlong(PolyRef& poly, const glm::vec3& from, const glm::vec3& to) {
    auto& s = State();
    // Without a polygon to stand on the move goes through unchecked; a failed query below leaves
    // the mover where it was.
    if (!s.ready || !poly) return to;
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int n = 0;
    if (dtStatusFailed(s.query->moveAlongSurface(poly, F(from), F(to), &s.filter, result, visited,
                                                 &n, kMaxVisited)) ||
        n == 0)
        return from;
    poly = visited[n - 1];
    glm::vec3 out{result[0], result[1], result[2]};
    float h = 0;
    // moveAlongSurface does not fit its result to the surface height, so y is looked up here.
    if (dtStatusSucceed(s.query->getPolyHeight(poly, result, &h))) out.y = h;
    return out;
}

bool NavMesh::Describe(PolyRef poly, Outline& outline) {
    auto& s = State();
    // Emptied first: after a failure count is 0 and Contains answers false.
    outline = Outline{};
    const dtMeshTile* tile = nullptr;
    const dtPoly* p = nullptr;
    if (!s.ready || dtStatusFailed(s.mesh->getTileAndPolyByRef(poly, &tile, &p))) return false;
    outline.count = std::min<int>(p->vertCount, 6);
    float low = 1e30f, high = -1e30f;
    for (int i = 0; i < outline.count; ++i) {
        const float* v = &tile->verts[p->verts[i] * 3];
        outline.corners[i] = {v[0], v[2]};
        low = std::min(low, v[1]);
        high = std::max(high, v[1]);
    }
    // Detail meshes are stored in the order of the tile's polygons, so one index serves both.
    const auto index = static_cast<size_t>(p - tile->polys);
    outline.height = low;
    outline.flat = high - low < 1e-3f && tile->detailMeshes[index].vertCount == 0;
    return outline.count >= 3;
}

bool NavMesh::Outline::Contains(const glm::vec2& p) const {
    // Convex: inside when p is on the same side of every edge, whichever the winding.
    bool left = false, right = false;
    // For the square (0,0), (4,0), (4,4), (0,4) and p (5,1) the crosses run 20, 4, -4: the signs
    // differ, so p is outside. A cross of 0 sets neither flag, so a point on an edge counts as
    // inside.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const glm::vec2 e = corners[i] - corners[j], d = p - corners[j];
        const float cross = e.x * d.y - e.y * d.x;
        if (cross > 0) left = true;
        if (cross < 0) right = true;
        if (left && right) return false;
    }
    return count >= 3;
}

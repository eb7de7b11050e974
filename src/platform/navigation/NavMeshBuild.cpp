// The build of the navigation mesh: the scene's static colliders as triangles,
// cut in tiles; plain flat ground becomes one polygon a tile, the rest goes
// through Recast's voxel pipeline.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshInternal.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace nav_detail {

namespace {

// Set on the polygons of both kinds of tile and asked for by the query filter in Build. Detour's
// filter skips a polygon that shares no flag with it, so a tile made without this one could not be
// walked.
constexpr unsigned short kWalkFlag = 1;
// This leaves 10 bits for the salt, the fewest that dtNavMesh::init accepts.
constexpr int kRefBits = 22;  // tile and polygon bits of a 32-bit reference; the rest is salt

// The static geometry as one triangle soup, with each collider's share.
struct Soup {
    // Three floats a vertex here and three vertex indices a triangle in tris, the flat layout
    // Recast takes.
    std::vector<float> verts;
    std::vector<int> tris;
    // A run of whole triangles in tris, counted in triangles: multiply by 3 to get positions in
    // the index array.
    struct Piece {
        glm::vec3 low, high;  // world bounds
        int firstTri = 0, triCount = 0;
        bool flatTop = false;  // an unturned box: its top is one level square
    };
    std::vector<Piece> pieces;

    int Vertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    glm::vec3 At(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    // A convex face, fanned, wound so that Recast sees its normal pointing away from inside.
    void Face(std::vector<int> f, const glm::vec3& inside) {
        // The ring must be convex and its first three corners must not lie on one line, since they
        // alone give the normal.
        glm::vec3 mid(0.0f);
        for (int i : f) mid += At(i);
        mid /= static_cast<float>(f.size());
        const glm::vec3 n = glm::cross(At(f[1]) - At(f[0]), At(f[2]) - At(f[0]));
        // The winding decides what can be walked on: rcMarkWalkableTriangles looks at the normal's
        // y, so a floor wound the wrong way would count as a ceiling.
        if (glm::dot(n, mid - inside) < 0) std::reverse(f.begin(), f.end());
        // A ring of n corners gives n - 2 triangles: a quad becomes (0, 1, 2) and (0, 2, 3).
        for (size_t i = 1; i + 1 < f.size(); ++i) tris.insert(tris.end(), {f[0], f[i], f[i + 1]});
    }
    // A convex solid given as its bottom ring and its top ring of corners.
    void Prism(const std::vector<glm::vec3>& bottom, const std::vector<glm::vec3>& top) {
        // Both rings need the same number of corners, matched by index, because side i joins
        // corners i and i + 1 of the two. A box comes to 12 triangles, an eight-sided column to
        // 28.
        const int n = static_cast<int>(bottom.size());
        glm::vec3 inside(0.0f);
        std::vector<int> b, t;
        for (int i = 0; i < n; ++i) {
            b.push_back(Vertex(bottom[static_cast<size_t>(i)]));
            t.push_back(Vertex(top[static_cast<size_t>(i)]));
            inside += bottom[static_cast<size_t>(i)] + top[static_cast<size_t>(i)];
        }
        // The mean of all the corners lies inside a convex solid, which is what Face needs to tell
        // outwards from inwards.
        inside /= static_cast<float>(2 * n);
        Face(b, inside);
        Face(t, inside);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            Face({b[static_cast<size_t>(i)], b[static_cast<size_t>(j)], t[static_cast<size_t>(j)],
                  t[static_cast<size_t>(i)]},
                 inside);
        }
    }
};

bool Moves(const GameObject& o) {
    return o.GetComponent<NavMeshAgent>() || o.GetComponent<CharacterController>() ||
           o.GetComponent<Rigidbody>();
}

// Expects a unit vector. 0.9999 allows a tilt of about 0.8 degrees, and since the sign is dropped,
// quarter and half turns pass too.
bool Axial(const glm::vec3& axis) {
    const glm::vec3 a = glm::abs(axis);
    return std::max({a.x, a.y, a.z}) > 0.9999f;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends the collider's solid to the soup and records it as one piece. Recast takes triangles, so
// round shapes are replaced by simple prisms around them.
void AddCollider(Soup& soup, const Collider& c) {
    const Collider::Shape shape = c.WorldShape();
    const Transform& t = c.gameObject()->transform;
    const glm::vec3 center = t.TransformPoint(c.LocalCenter());
    const BoundingBox bounds = c.Bounds();
    // Build clamps the ground's x and z but not its y, so one infinite height would spoil the
    // origin of the whole grid.
    if (!Finite(bounds.center) || !Finite(bounds.extents) || !std::isfinite(shape.radius) ||
        !std::isfinite(shape.halfHeight)) {
        Debug::Warn("NavMesh: the collider of " + c.gameObject()->Path() +
                    " has no finite place or size; it is left out of the mesh");
        return;
    }
    // The columns are the collider's own axes in world space; an upright shape keeps the world's
    // axes however its object is turned.
    const glm::mat3 axes = shape.upright ? glm::mat3(1.0f) : glm::mat3_cast(t.Rotation());
    Soup::Piece piece;
    // Taken before any triangle is added; the count further down is the difference from here.
    piece.firstTri = static_cast<int>(soup.tris.size() / 3);
    auto box = [&](const glm::vec3& half) {
        std::vector<glm::vec3> bottom, top;
        // The signs go round the rectangle, so that neighbours in the list share an edge, as Prism
        // expects.
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 side = axes[0] * (sx[i] * half.x) + axes[2] * (sz[i] * half.z);
            bottom.push_back(center + side - axes[1] * half.y);
            top.push_back(center + side + axes[1] * half.y);
        }
        soup.Prism(bottom, top);
        // Quarter turns about Y still qualify, as the box then fills its world bounds exactly. At
        // 45 degrees the bounds would be larger than the top, and FlatTile would lay ground where
        // there is none. The last test turns down a box that stands on its head.
        piece.flatTop = Axial(axes[0]) && Axial(axes[1]) && axes[1].y > 0.9999f;
    };
    switch (shape.kind) {
        case Collider::Shape::Kind::None:
            // Leaves before the piece is stored, so a shape of this kind adds neither triangles
            // nor bounds.
            return;
        case Collider::Shape::Kind::Box:
            box(shape.halfExtents);
            break;
        case Collider::Shape::Kind::Sphere: {
            // An octagonal column around the ball: paths go round it, not through.
            const float r = shape.radius / std::cos(glm::pi<float>() / 8);
            std::vector<glm::vec3> bottom, top;
            for (int i = 0; i < 8; ++i) {
                // Corners lie 45 degrees apart at radius / cos(22.5 degrees), about 1.082 times
                // the radius, so the middle of each side just touches the ball. With corners at
                // the plain radius the sides would cut into it.
                const float a = glm::pi<float>() / 4 * static_cast<float>(i);
                const glm::vec3 side{r * std::cos(a), 0, r * std::sin(a)};
                bottom.push_back(center + side - glm::vec3(0, shape.radius, 0));
                top.push_back(center + side + glm::vec3(0, shape.radius, 0));
            }
            soup.Prism(bottom, top);
            break;
        }
        case Collider::Shape::Kind::Capsule:
            // The caps add a radius at both ends: radius 0.5 and halfHeight 0.5 give a box 2 units
            // tall.
            box({shape.radius, shape.halfHeight + shape.radius, shape.radius});
            // Must follow the call, since box() sets the flag itself; a capsule's top is not to be
            // taken for level ground.
            piece.flatTop = false;
            break;
    }
    piece.low = bounds.Min();
    piece.high = bounds.Max();
    piece.triCount = static_cast<int>(soup.tris.size() / 3) - piece.firstTri;
    soup.pieces.push_back(piece);
}

// Every collider that stands still: not a trigger, and nothing on its object or
// above it moves it (agents, character controllers, rigid bodies).
void Gather(Soup& soup, GameObject& o) {
    // Returning here drops the children as well, so a collider hung below an agent is left out
    // too. Kept in, it would leave an obstacle in the mesh where its owner stood at the build.
    if (!o.activeInHierarchy() || Moves(o)) return;
    for (Collider* c : o.GetComponents<Collider>())
        if (c->isActiveAndEnabled() && !c->isTrigger) AddCollider(soup, *c);
    for (const auto& child : o.children()) Gather(soup, *child);
}

// Tile (tx, tz) starts at origin plus tx and tz times the tile size, and covers one tile size
// along x and z.
struct Grid {
    glm::vec3 origin{0.0f};  // of tile (0, 0); y the lowest point
    float top = 0;           // highest point, headroom included
    int tilesX = 0, tilesZ = 0;
};

// Owns what Recast builds on the way to a tile. RecastTile can return at any step without tidying
// up: its next call or the destructor frees what is left.
struct RecastScratch {
    // False turns off Recast's logging and timers.
    rcContext ctx{false};
    ~RecastScratch() { Free(); }
    void Free() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
        // Free runs once a tile and again in the destructor, so the pointers must not keep their
        // old values.
        solid = nullptr;
        compact = nullptr;
        contours = nullptr;
        poly = nullptr;
        detail = nullptr;
    }
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
};

// Detour packs the params into a block of its own, so the arrays they point to need to live only
// until this returns.
bool AddTile(dtNavMesh& mesh, dtNavMeshCreateParams& params) {
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    // With DT_TILE_FREE_DATA the mesh owns the block once the tile is in. If adding fails,
    // ownership stays here and the block has to be freed.
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

// Both kinds of tile must carry the same agent sizes, as Detour uses the climb when it links the
// edges of neighbours. Its tileY is our z.
void CommonParams(dtNavMeshCreateParams& p, int tx, int tz) {
    const auto& s = NavMesh::settings;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    p.buildBvTree = true;
}

// A tile of level ground with nothing on it: one square at the ground's height.
bool FlatTile(dtNavMesh& mesh, const Grid& g, int tx, int tz, float height) {
    const auto& s = NavMesh::settings;
    // Build has checked that this is a whole number of at most 1024, so rounding removes only
    // float error and the result fits the type.
    const auto cells = static_cast<unsigned short>(std::lround(s.tileSize / s.cellSize));
    // Corners in Recast's order (the one its own polygons come in), quantised to
    // cells from the tile's corner; every edge is a border shared with a neighbour.
    unsigned short verts[] = {0, 0, 0, 0, 0, cells, cells, 0, cells, cells, 0, 0};
    // Two rows of six: the corners' indices, then what lies across each edge. Slots 4 and 5 stay
    // null, which ends the polygon after four corners.
    unsigned short polys[12];
    std::fill(std::begin(polys), std::end(polys), RC_MESH_NULL_IDX);
    for (unsigned short i = 0; i < 4; ++i) polys[i] = i;
    // Portal sides as Recast marks them: 0 at x low, 1 at z high, 2 at x high, 3 at z low.
    polys[6 + 0] = 0x8000 | 0;
    // Edge i runs from corner i to the next: edge 0 from (0, 0) to (0, cells) in x and z, so along
    // low x. The 0x8000 bit makes it a portal; without it the tile would be an island.
    polys[6 + 1] = 0x8000 | 1;
    polys[6 + 2] = 0x8000 | 2;
    polys[6 + 3] = 0x8000 | 3;
    unsigned short flags = kWalkFlag;
    unsigned char area = RC_WALKABLE_AREA;
    // The detail mesh stays null, and Detour then triangulates the polygon itself, which is exact
    // for a level square.
    dtNavMeshCreateParams p{};
    p.verts = verts;
    p.vertCount = 4;
    p.polys = polys;
    p.polyFlags = &flags;
    p.polyAreas = &area;
    p.polyCount = 1;
    p.nvp = 6;
    CommonParams(p, tx, tz);
    p.bmin[0] = g.origin.x + static_cast<float>(tx) * s.tileSize;
    // The height is taken as it is: nothing was rounded to cells, so the half-cell lowering of
    // RecastTile is not wanted here.
    p.bmin[1] = height;
    p.bmin[2] = g.origin.z + static_cast<float>(tz) * s.tileSize;
    p.bmax[0] = p.bmin[0] + s.tileSize;
    p.bmax[1] = height + s.agentHeight;
    p.bmax[2] = p.bmin[2] + s.tileSize;
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    return AddTile(mesh, p);
}

bool RecastTile(dtNavMesh& mesh, const Grid& g, int tx, int tz, const Soup& soup,
                const std::vector<int>& tris, RecastScratch& r) {
    // Returns false both when a step fails and when the tile has nothing to walk on; Build treats
    // the two alike.
    const auto& s = NavMesh::settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more than the
    // agent can do. With cells of 0.2, a radius of 0.5 becomes 3 cells and a climb of 0.5 becomes
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = static_cast<int>(std::lround(s.tileSize / cfg.cs));
    // A strip of the surroundings is voxelised with the tile, so that erosion and regions at its
    // edge see what the neighbour sees. A radius of 3 cells gives a border of 6, and a tile of 64
    // cells becomes 76 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = g.origin.x + static_cast<float>(tx) * s.tileSize - border;
    cfg.bmin[1] = g.origin.y;
    cfg.bmin[2] = g.origin.z + static_cast<float>(tz) * s.tileSize - border;
    cfg.bmax[0] = cfg.bmin[0] + s.tileSize + 2 * border;
    cfg.bmax[1] = g.top;
    cfg.bmax[2] = cfg.bmin[2] + s.tileSize + 2 * border;

    r.Free();
    rcContext* ctx = &r.ctx;
    const int nv = static_cast<int>(soup.verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    // Zero is Recast's unwalkable area; the marking below changes just the triangles that are
    // gentle enough.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return false;
    rcMarkWalkableTriangles(ctx, cfg.walkableSlopeAngle, soup.verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(ctx, soup.verts.data(), nv, tris.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return false;
    // Order matters: low obstacles are made walkable first, then the next two filters take away
    // ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *r.solid);
    r.compact = rcAllocCompactHeightfield();
    // Erosion by the radius lets the agent be treated as a point from here on. Monotone regions
    // need no distance field, so none is built.
    if (!r.compact ||
        !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid,
                                   *r.compact) ||
        !rcErodeWalkableArea(ctx, cfg.walkableRadius, *r.compact) ||
        !rcBuildRegionsMonotone(ctx, *r.compact, cfg.borderSize, cfg.minRegionArea,
                                cfg.mergeRegionArea))
        return false;
    r.contours = rcAllocContourSet();
    if (!r.contours ||
        !rcBuildContours(ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return false;
    if (r.contours->nconts == 0) return false;  // nothing walkable here
    r.poly = rcAllocPolyMesh();
    r.detail = rcAllocPolyMeshDetail();
    if (!r.poly || !r.detail || !rcBuildPolyMesh(ctx, *r.contours, cfg.maxVertsPerPoly, *r.poly) ||
        !rcBuildPolyMeshDetail(ctx, *r.poly, *r.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.detail))
        return false;
    if (r.poly->npolys == 0) return false;
    // Recast leaves the flags at zero, which the query filter would reject.
    for (int i = 0; i < r.poly->npolys; ++i) r.poly->flags[i] = kWalkFlag;
    dtNavMeshCreateParams p{};
    p.verts = r.poly->verts;
    p.vertCount = r.poly->nverts;
    p.polys = r.poly->polys;
    p.polyAreas = r.poly->areas;
    p.polyFlags = r.poly->flags;
    p.polyCount = r.poly->npolys;
    p.nvp = r.poly->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    CommonParams(p, tx, tz);
    // Recast has already taken the border off these bounds, so they start at the tile's own
    // corner.
    std::copy(r.poly->bmin, r.poly->bmin + 3, p.bmin);
    std::copy(r.poly->bmax, r.poly->bmax + 3, p.bmax);
    // With cells 0.2 high and the lowest point at -1, the grid starts at -2.1. Ground at 0 is 10.5
    // cells up, is rounded to 11 and lands at 0.1; lowering by 0.1 brings it back to 0.
    const float lower = cfg.ch * 0.5f;
    p.bmin[1] -= lower;
    p.bmax[1] -= lower;
    // Detail vertices hold world heights and are shifted one by one, while polygon corners count
    // cells from bmin and move with it.
    for (int i = 0; i < r.detail->nverts; ++i) r.detail->verts[i * 3 + 1] -= lower;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    return AddTile(mesh, p);
}

// The smallest power of two not below v: 5 gives 8, while 0 and 1 give 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds up, and is exact for the powers of two it is given: 16 gives 4.
int Log2(unsigned v) {
    int b = 0;
    while ((1u << b) < v) ++b;
    return b;
}

}  // namespace

// Drops the old mesh first, so that every early return leaves the state not ready and without a
// mesh. After that it gathers the colliders, fits a grid of tiles over them, and fills each tile
// by the flat shortcut or through Recast.
void Build(MeshState& state) {
    const auto begin = std::chrono::steady_clock::now();
    state.ready = false;
    state.tiles = 0;
    // The query holds a pointer to the mesh, so it goes first.
    state.query.reset();
    state.mesh.reset();
    const auto& s = NavMesh::settings;
    const float cells = s.cellSize > 0 ? s.tileSize / s.cellSize : 0;
    // Tiles must be whole numbers of cells or their edges would not meet: 10 units of 0.3 make
    // 33.3 cells and are refused. NaN fails the comparisons and is refused as well.
    const bool sane =
        s.cellSize > 0 && s.cellHeight > 0 && s.tileSize >= 8 * s.cellSize &&
        std::abs(cells - std::round(cells)) < 1e-3f && s.tileSize <= 1024 * s.cellSize &&
        s.maxHalfExtent > 0 && s.agentRadius >= 0 && s.agentHeight > 0 && s.agentClimb >= 0 &&
        s.maxSlope >= 0 && s.maxSlope < 90 && std::isfinite(s.maxHalfExtent) &&
        std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) && std::isfinite(s.agentClimb);
    if (!sane) {
        Debug::Warn(
            "NavMesh: its settings are out of range (cells, tiles, agent sizes); "
            "agents walk straight");
        return;
    }

    Soup soup;
    for (GameObject* root : World::Get().Roots()) Gather(soup, *root);
    if (soup.pieces.empty()) return;

    // Starts inside out, so the first piece replaces both corners.
    glm::vec3 low(1e30f), high(-1e30f);
    for (const auto& piece : soup.pieces) {
        low = glm::min(low, piece.low);
        high = glm::max(high, piece.high);
    }
    const float reach = s.maxHalfExtent;
    low.x = std::max(low.x, -reach);
    low.z = std::max(low.z, -reach);
    high.x = std::min(high.x, reach);
    high.z = std::min(high.z, reach);
    // Written as a negation so that NaN leaves too, along with ground that lies wholly beyond the
    // reach.
    if (!(low.x < high.x && low.z < high.z)) return;
    Grid g;
    // Recast rounds a surface up to its cell's top: with whole heights in the
    // middle of a cell and the tiles lowered half a cell, level ground at a whole
    // height comes out where it is.
    g.origin = {std::floor(low.x / s.tileSize) * s.tileSize,
                std::floor(low.y) - 1.0f - s.cellHeight * 0.5f,
                std::floor(low.z / s.tileSize) * s.tileSize};
    g.top = high.y + s.agentHeight;
    // The origin is a multiple of the tile size: with tiles of 16, ground from -20 to 20 starts at
    // -32 and needs ceil(52 / 16) = 4 tiles.
    g.tilesX = std::max(1, static_cast<int>(std::ceil((high.x - g.origin.x) / s.tileSize)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((high.z - g.origin.z) / s.tileSize)));

    const unsigned maxTiles = NextPow2(static_cast<unsigned>(g.tilesX * g.tilesZ));
    const int tileBits = Log2(maxTiles);
    // Keeps at least 6 bits, or 64 polygons a tile, which allows up to 65536 tiles.
    if (tileBits > kRefBits - 6) {
        Debug::Warn("NavMesh: the ground is too large for a mesh; agents walk straight");
        return;
    }
    dtNavMeshParams params{};
    params.orig[0] = g.origin.x;
    params.orig[1] = g.origin.y;
    params.orig[2] = g.origin.z;
    params.tileWidth = params.tileHeight = s.tileSize;
    params.maxTiles = static_cast<int>(maxTiles);
    // Polygons get the bits that tiles leave over: 16 tiles take 4, and 18 remain for 262144
    // polygons each.
    params.maxPolys = 1 << (kRefBits - tileBits);
    state.mesh.reset(dtAllocNavMesh());
    state.query.reset(dtAllocNavMeshQuery());
    // The mesh has to be initialised before the query is attached to it. 4096 is the limit on
    // nodes in one search.
    if (!state.mesh || !state.query || dtStatusFailed(state.mesh->init(&params)) ||
        dtStatusFailed(state.query->init(state.mesh.get(), 4096))) {
        state.mesh.reset();
        state.query.reset();
        return;
    }
    state.filter.setIncludeFlags(kWalkFlag);
    state.filter.setExcludeFlags(0);

    RecastScratch scratch;
    std::vector<int> tris;
    // Wider than the border in RecastTile, which is at most the radius plus 4 cells, so no
    // triangle reaching into that border is missed.
    const float margin = (s.agentRadius + 4 * s.cellSize) + s.cellSize * 3;
    for (int tz = 0; tz < g.tilesZ; ++tz)
        for (int tx = 0; tx < g.tilesX; ++tx) {
            const float x0 = g.origin.x + static_cast<float>(tx) * s.tileSize - margin;
            const float z0 = g.origin.z + static_cast<float>(tz) * s.tileSize - margin;
            const float x1 = x0 + s.tileSize + 2 * margin, z1 = z0 + s.tileSize + 2 * margin;
            tris.clear();
            const Soup::Piece* only = nullptr;
            int touching = 0;
            for (const auto& piece : soup.pieces) {
                if (piece.high.x < x0 || piece.low.x > x1 || piece.high.z < z0 || piece.low.z > z1)
                    continue;
                ++touching;
                // Meaningful only when touching ends at 1.
                only = &piece;
                // The indices still refer to the shared vertex array, so they are copied without
                // renumbering.
                tris.insert(tris.end(), soup.tris.begin() + piece.firstTri * 3,
                            soup.tris.begin() + (piece.firstTri + piece.triCount) * 3);
            }
            if (touching == 0) continue;
            bool added;
            // The box must cover the margin as well as the tile. With a radius of 0.5 and cells of
            // 0.2 that is 1.9 units more on all sides; a nearer edge needs Recast's erosion to
            // keep agents off it.
            if (touching == 1 && only->flatTop && only->low.x <= x0 && only->low.z <= z0 &&
                only->high.x >= x1 && only->high.z >= z1)
                added = FlatTile(*state.mesh, g, tx, tz, only->high.y);
            else
                added = RecastTile(*state.mesh, g, tx, tz, soup, tris, scratch);
            // A tile that was not added is simply a hole in the mesh; the others still count.
            if (added) ++state.tiles;
        }
    state.ready = state.tiles > 0;
    if (!state.ready) {
        state.query.reset();
        state.mesh.reset();
    }
    state.buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace nav_detail

/*
 * Builds the vertices, normals and triangle indices of the drawable shapes, centred on the origin
 * and one unit across, except for a capsule's height and a ground's extent. Round shapes describe
 * a profile that Lathe turns about Y, with Disc closing flat ends; Box, Plane and Ground write
 * their corners directly. Triangles run counter-clockwise seen from the side their normals face.
 * Each builder finishes by computing the bounds from the finished vertices.
 */
#include "platform/window/GlShapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps around the Y axis, and per quarter circle of a round surface.
struct Steps {
    int segments, rings;
};
// A full sphere comes to 16 bands of 24 quads, or 768 triangles; the coarse one to 6 bands of 10,
// or 120.
Steps StepsOf(ShapeDetail detail) {
    return detail == ShapeDetail::Full ? Steps{24, 8} : Steps{10, 3};
}
constexpr float kPi = 3.14159265358979f;
constexpr float kCapsuleStep = 0.02f;
constexpr float kLongestCapsule = 200.0f;

// A point of a profile turned about Y: radius and height, and the normal's
// outward and upward parts.
struct ProfilePoint {
    float radius, y, normalOut, normalUp;
};

// A surface of revolution of a profile that goes from the bottom up.
void Lathe(const std::vector<ProfilePoint>& profile, int segments, ShapeGeometry& g) {
    // Indices are offset by what g already holds, so several parts can be appended to one shape.
    const auto base = static_cast<uint32_t>(g.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            g.vertices.push_back(
                {{p.radius * c, p.y, p.radius * s},
                 glm::normalize(glm::vec3(p.normalOut * c, p.normalUp, p.normalOut * s))});
        }
    // The seam angle is stored twice, at j = 0 and j = segments, so a quad can use j + 1 without
    // wrapping. With 24 segments a row is 25 vertices.
    const auto row = static_cast<uint32_t>(segments + 1);
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty profile.
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j + 1 < row; ++j) {
            const uint32_t a = base + i * row + j, up = a + row;
            // Up the profile, then round it: outward for a profile going up.
            g.indices.insert(g.indices.end(), {a, up, a + 1, up, up + 1, a + 1});
        }
}

// A flat round end at height y, facing up or down.
void Disc(float radius, float y, bool facingUp, int segments, ShapeGeometry& g) {
    // The disc gets its own rim vertices rather than sharing the wall's, since their normals
    // differ and the edge must stay sharp.
    const auto centre = static_cast<uint32_t>(g.vertices.size());
    const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    g.vertices.push_back({{0.0f, y, 0.0f}, normal});
    for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        g.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, normal});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        const uint32_t p = centre + 1 + j;
        // The rim runs from +X towards +Z, which is clockwise seen from above, so the upward face
        // takes its rim points in reverse.
        if (facingUp)
            g.indices.insert(g.indices.end(), {centre, p + 1, p});
        else
            g.indices.insert(g.indices.end(), {centre, p, p + 1});
    }
}

// An arc of a sphere of radius 0.5 around height centreY, from angle `from` to
// `to` (radians above the equator) in `steps` steps.
void Arc(float centreY, float from, float to, int steps, bool skipFirst,
         std::vector<ProfilePoint>& out) {
    // skipFirst leaves out the starting point when the profile already ends there; a repeated
    // point would give Lathe a band of zero height.
    for (int i = skipFirst ? 1 : 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float c = std::cos(a), s = std::sin(a);
        out.push_back({0.5f * c, centreY + 0.5f * s, c, s});
    }
}

ShapeGeometry Done(ShapeGeometry g) {
    g.ComputeBounds();
    return g;
}

}  // namespace

// The centre is the middle of the bounding box and the radius reaches the farthest vertex from it.
// This encloses every vertex but need not be the smallest such sphere. The unit box gives a radius
// of sqrt(0.75), about 0.866.
void ShapeGeometry::ComputeBounds() {
    if (vertices.empty()) {
        boundsCenter = glm::vec3(0.0f);
        boundsRadius = 0.0f;
        return;
    }
    glm::vec3 lo = vertices[0].position, hi = lo;
    for (const ShapeVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0.0f;
    for (const ShapeVertex& v : vertices) {
        const glm::vec3 d = v.position - boundsCenter;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius = std::sqrt(r2);
}

namespace GlShapes {

// Each face has its own four vertices so that its normal stays flat up to the edge: 24 vertices
// and 12 triangles in all.
ShapeGeometry Box() {
    ShapeGeometry g;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            // cross(u, v) = n for the axes in turn, swapped on the negative side.
            u[(axis + (sign > 0 ? 1 : 2)) % 3] = 1.0f;
            // For axis 1 and the positive side, u is Z and v is X, and Z cross X is +Y. On the
            // negative side they trade places and give -Y, which keeps the winding outward.
            v[(axis + (sign > 0 ? 2 : 1)) % 3] = 1.0f;
            const auto base = static_cast<uint32_t>(g.vertices.size());
            const glm::vec3 c = n * 0.5f;
            g.vertices.push_back({c - (u + v) * 0.5f, n});
            g.vertices.push_back({c + (u - v) * 0.5f, n});
            g.vertices.push_back({c + (u + v) * 0.5f, n});
            g.vertices.push_back({c + (v - u) * 0.5f, n});
            g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    return Done(std::move(g));
}

ShapeGeometry Sphere(ShapeDetail detail) {
    const Steps steps = StepsOf(detail);
    std::vector<ProfilePoint> profile;
    Arc(0.0f, -kPi / 2, kPi / 2, 2 * steps.rings, false, profile);
    ShapeGeometry g;
    Lathe(profile, steps.segments, g);
    return Done(std::move(g));
}

ShapeGeometry Capsule(float height, ShapeDetail detail) {
    const Steps steps = StepsOf(detail);
    // Height is measured in diameters, and anything below 1 counts as 1. A height of 3 gives half
    // = 1, so the ends are centred at -1 and 1 and the tips lie at -1.5 and 1.5.
    const float half = std::max(height, 1.0f) * 0.5f - 0.5f;  // centre of each round end
    std::vector<ProfilePoint> profile;
    Arc(-half, -kPi / 2, 0.0f, steps.rings, false, profile);
    // A sphere when there is no middle.
    Arc(half, 0.0f, kPi / 2, steps.rings, half <= 0.0f, profile);
    ShapeGeometry g;
    // The straight wall needs no points of its own: Lathe joins the last point of the lower arc to
    // the first of the upper one, both at radius 0.5 with level normals.
    Lathe(profile, steps.segments, g);
    return Done(std::move(g));
}

ShapeGeometry Cylinder(ShapeDetail detail) {
    const int segments = StepsOf(detail).segments;
    ShapeGeometry g;
    Lathe({{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}}, segments, g);
    Disc(0.5f, 0.5f, true, segments, g);
    Disc(0.5f, -0.5f, false, segments, g);
    return Done(std::move(g));
}

ShapeGeometry Cone(ShapeDetail detail) {
    const int segments = StepsOf(detail).segments;
    // The tip is one vertex per column, all in the same place, so each keeps the slanted normal of
    // its own direction.
    ShapeGeometry g;
    // The side leans in by half a unit over its height of one.
    Lathe({{0.5f, -0.5f, 1.0f, 0.5f}, {0.0f, 0.5f, 1.0f, 0.5f}}, segments, g);
    Disc(0.5f, -0.5f, false, segments, g);
    return Done(std::move(g));
}

ShapeGeometry Plane() {
    ShapeGeometry g;
    const glm::vec3 n{0.0f, 1.0f, 0.0f};
    g.vertices = {{{-0.5f, 0.0f, -0.5f}, n},
                  {{-0.5f, 0.0f, 0.5f}, n},
                  {{0.5f, 0.0f, 0.5f}, n},
                  {{0.5f, 0.0f, -0.5f}, n}};
    g.indices = {0, 1, 2, 0, 2, 3};
    return Done(std::move(g));
}

// Checks come before out is touched, so a refused field leaves it as it was and explains itself in
// problem. On success the old contents are replaced.
bool Ground(const HeightField& field, ShapeGeometry& out, std::string& problem) {
    const int n = field.samples;
    if (n < 2 || n > kMostGroundSamples) {
        problem = "a height field of " + std::to_string(n) + " samples per side (2 to " +
                  std::to_string(kMostGroundSamples) + " can be drawn)";
        return false;
    }
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
    if (field.heights.size() < count) {
        problem = "a height field of " + std::to_string(n) + " samples per side with only " +
                  std::to_string(field.heights.size()) + " heights";
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative extents.
    if (!(field.extent > 0) || !std::isfinite(field.extent)) {
        problem = "a height field with an extent of " + std::to_string(field.extent);
        return false;
    }
    // Clamping lets the slope code ask for neighbours beyond the edge and get the edge sample.
    // Heights are stored row by row, with i along X and j along Z.
    auto height = [&](int i, int j) {
        i = std::clamp(i, 0, n - 1);
        j = std::clamp(j, 0, n - 1);
        const float h = field.heights[static_cast<size_t>(j) * n + i];
        return std::isfinite(h) ? h : 0.0f;  // a hole would tear the whole mesh
    };
    // n samples span n - 1 gaps. An extent of 100 with 5 samples gives a step of 25 and positions
    // from -50 to 50.
    const float step = field.extent / static_cast<float>(n - 1);
    const float start = -field.extent * 0.5f;
    out = {};
    out.vertices.reserve(count);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Slopes from the neighbours on either side (one side at the edges).
            const float dx =
                (height(i + 1, j) - height(i - 1, j)) /
                (step * static_cast<float>(std::min(i + 1, n - 1) - std::max(i - 1, 0)));
            // The divisor counts the gaps really spanned, 2 inside and 1 at an edge; n >= 2 keeps
            // it above zero.
            const float dz =
                (height(i, j + 1) - height(i, j - 1)) /
                (step * static_cast<float>(std::min(j + 1, n - 1) - std::max(j - 1, 0)));
            out.vertices.push_back({{start + step * static_cast<float>(i), height(i, j),
                                     start + step * static_cast<float>(j)},
                                    glm::normalize(glm::vec3(-dx, 1.0f, -dz))});
        }
    out.indices.reserve(static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1) * 6);
    const auto row = static_cast<uint32_t>(n);
    for (uint32_t j = 0; j + 1 < row; ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
            // With n = 5, the cell at i = 1, j = 2 has a = 11 and ahead = 16, giving triangles 11,
            // 16, 17 and 11, 17, 12.
            const uint32_t a = j * row + i, ahead = a + row;
            out.indices.insert(out.indices.end(), {a, ahead, ahead + 1, a, ahead + 1, a + 1});
        }
    out.ComputeBounds();
    return true;
}

// Rounds the ratio to a whole number of 0.02 steps, so nearly equal capsules get the same number:
// 2.507 becomes step 125, which CapsuleHeight turns back into 2.5. The clamp keeps steps between
// 50 and 10000.
int CapsuleStep(float heightOverDiameter) {
    const float ratio = std::clamp(heightOverDiameter, 1.0f, kLongestCapsule);
    return static_cast<int>(std::lround(ratio / kCapsuleStep));
}

float CapsuleHeight(int step) {
    return static_cast<float>(step) * kCapsuleStep;
}

// Builds the shape at its default detail and counts its triangles, including the zero-area ones at
// poles and tips. The cost is that of making the mesh. Size matters just for a capsule, through
// its proportions.
size_t Triangles(const Mesh& mesh) {
    const glm::vec3 s = glm::abs(mesh.size);
    ShapeGeometry g;
    switch (mesh.shape) {
        case MeshShape::Box:
            g = Box();
            break;
        case MeshShape::Sphere:
            g = Sphere();
            break;
        case MeshShape::Capsule:
            // Guards the division below; a zero or NaN width counts as no triangles.
            if (!(s.x > 0)) return 0;
            g = Capsule(CapsuleHeight(CapsuleStep(s.y / s.x)));
            break;
        case MeshShape::Cylinder:
            g = Cylinder();
            break;
        case MeshShape::Cone:
            g = Cone();
            break;
        case MeshShape::Plane:
            g = Plane();
            break;
        case MeshShape::Ground: {
            std::string problem;
            // A missing or refused height field also counts as 0, and the reason is dropped.
            if (!mesh.ground || !Ground(*mesh.ground, g, problem)) return 0;
            break;
        }
    }
    return g.indices.size() / 3;
}

}  // namespace GlShapes

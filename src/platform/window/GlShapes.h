#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

// Triangles of the drawable shapes, on the CPU, before they go to the GPU.
// Every triangle (a, b, c) has cross(b - a, c - a) pointing out of the shape.
struct ShapeVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct ShapeGeometry {
    std::vector<ShapeVertex> vertices;
    std::vector<uint32_t> indices;
    // A sphere holding every vertex, for culling.
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0.0f;

    void ComputeBounds();
};

namespace GlShapes {

// Unit shapes, centred on the origin: scaled by the Mesh's size when drawn.
ShapeGeometry Box();       // 1 x 1 x 1
ShapeGeometry Sphere();    // diameter 1
ShapeGeometry Cylinder();  // diameter 1, height 1 along Y
ShapeGeometry Cone();      // base diameter 1 at y -0.5, apex at y 0.5
ShapeGeometry Plane();     // 1 x 1 in X and Z, facing +Y
// Diameter 1 and the given whole height (at least 1), so that its round ends
// stay round however tall it is.
ShapeGeometry Capsule(float height);

// The ground of a height field in its object's space; false and why when the
// field cannot be drawn (too few or too many samples, heights missing).
bool Ground(const HeightField& field, ShapeGeometry& out, std::string& problem);

// The most samples per side a drawn height field may have.
constexpr int kMostGroundSamples = 2049;

}  // namespace GlShapes

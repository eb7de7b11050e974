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

// How finely a round shape is cut: a shape a few pixels across on screen needs
// far fewer triangles, and a herd of far animals is most of a frame's vertices.
enum class ShapeDetail { Full, Low };

namespace GlShapes {

// Unit shapes, centred on the origin: scaled by the Mesh's size when drawn.
ShapeGeometry Box();                                             // 1 x 1 x 1
ShapeGeometry Sphere(ShapeDetail detail = ShapeDetail::Full);    // diameter 1
ShapeGeometry Cylinder(ShapeDetail detail = ShapeDetail::Full);  // diameter 1, height 1 along Y
// Base diameter 1 at y -0.5, apex at y 0.5.
ShapeGeometry Cone(ShapeDetail detail = ShapeDetail::Full);
ShapeGeometry Plane();  // 1 x 1 in X and Z, facing +Y
// Diameter 1 and the given whole height (at least 1), so that its round ends
// stay round however tall it is.
ShapeGeometry Capsule(float height, ShapeDetail detail = ShapeDetail::Full);
// Capsules of near-equal proportions share one mesh: a height over diameter
// rounds to a step (CapsuleStep), and a step gives the height it is built at.
int CapsuleStep(float heightOverDiameter);
float CapsuleHeight(int step);

// The triangles the drawer builds for the mesh up close (far off it may draw
// fewer); 0 for a shape it cannot draw.
size_t Triangles(const Mesh& mesh);

// The ground of a height field in its object's space; false and why when the
// field cannot be drawn (too few or too many samples, heights missing).
bool Ground(const HeightField& field, ShapeGeometry& out, std::string& problem);

// The most samples per side a drawn height field may have.
constexpr int kMostGroundSamples = 2049;

}  // namespace GlShapes

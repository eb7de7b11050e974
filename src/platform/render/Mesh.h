#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

// Heights of a square grid of samples, centred on its object: what the ground
// mesh draws and the ground collider can be built from.
struct HeightField {
    int samples = 2;             // per side, at least 2
    float extent = 100;          // side length in metres
    std::vector<float> heights;  // samples * samples, row by row along +Z

    // The height at a local (x, z), bilinear between samples, clamped at the edges.
    float HeightAt(float x, float z) const;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Ground };

// The shape its object's Renderer draws, in the object's local space (scaled,
// turned and placed with it). Sizes are whole lengths, not half lengths:
// Box x y z; Sphere the diameter in x; Capsule, Cylinder and Cone the diameter
// in x and the height in y (along local Y); Plane x by z, facing +Y;
// Ground the height field (size unused).
class Mesh : public Component {
  public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    std::shared_ptr<const HeightField> ground;  // Ground only
};

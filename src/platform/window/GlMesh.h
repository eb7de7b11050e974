#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/window/GlShapes.h"

// What each drawn copy of a mesh carries in the instance buffer.
struct GlInstance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
    glm::vec4 color;
};

// A shape's triangles on the GPU, drawn many times at once from an instance
// buffer. Needs a current OpenGL context for every call.
class GlMesh {
  public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Upload(const ShapeGeometry& geometry);
    // count copies from the bound instance buffer, starting at instance `first`.
    void DrawInstances(unsigned instanceBuffer, size_t first, int count) const;

    const glm::vec3& boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    bool empty() const { return indexCount_ == 0; }

  private:
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    int indexCount_ = 0;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
};

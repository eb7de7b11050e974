/*
 * Copies a shape's vertices and indices into GL buffers and draws many copies of it with one call.
 * Upload records the per-vertex layout in the vertex array, along with which attributes advance
 * per instance. DrawInstances then points the instance attributes at the caller's buffer on each
 * call, so Upload has to come first.
 */
#include "platform/window/GlMesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "platform/window/DriverAllocations.h"

namespace {

// Attribute slots, shared with the scene shader's layout qualifiers.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kNormalMatrix = 6, kColor = 9;

const void* At(size_t offset) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

}  // namespace

GlMesh::~GlMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

// A second Upload keeps the same GL names and replaces their contents, so a mesh can change shape
// in place.
void GlMesh::Upload(const ShapeGeometry& geometry) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(ShapeVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          At(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          At(offsetof(ShapeVertex, normal)));
    // The vertex array remembers this binding, which is why DrawInstances binds no index buffer
    // itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    // A mat4 attribute fills one slot per column, so the model matrix takes slots 2 to 5 and the
    // normal matrix 6 to 8. Divisor 1 steps them once per copy instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribDivisor(kModel + i, 1);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kNormalMatrix + i);
        glVertexAttribDivisor(kNormalMatrix + i, 1);
    }
    glEnableVertexAttribArray(kColor);
    glVertexAttribDivisor(kColor, 1);
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(geometry.indices.size());
    boundsCenter_ = geometry.boundsCenter;
    boundsRadius_ = geometry.boundsRadius;
}

void GlMesh::DrawInstances(unsigned instanceBuffer, size_t first, int count) const {
    if (!vao_ || indexCount_ == 0 || count <= 0) return;
    glBindVertexArray(vao_);
    // glVertexAttribPointer captures the buffer bound here, so this must precede the pointer
    // calls.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // GL 3.3 has no base instance: the instance attributes point at the batch.
    const size_t base = first * sizeof(GlInstance);
    const auto stride = static_cast<GLsizei>(sizeof(GlInstance));
    // With a 116-byte GlInstance and first = 3, base is 348 and model column 2 starts at 348 + 32
    // = 380.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(GlInstance, model) + i * sizeof(glm::vec4)));
    glVertexAttribPointer(kNormalMatrix, 3, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(GlInstance, normal0)));
    glVertexAttribPointer(kNormalMatrix + 1, 3, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(GlInstance, normal1)));
    glVertexAttribPointer(kNormalMatrix + 2, 3, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(GlInstance, normal2)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(GlInstance, color)));
    DriverAllocations notOurs;
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

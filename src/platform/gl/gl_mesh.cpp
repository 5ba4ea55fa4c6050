/*
 * Uploads a mesh once into static vertex and index buffers and draws batches of it with
 * per-instance data from a buffer the caller supplies. The constructor records the per-vertex
 * layout and switches on the per-instance attributes, but their pointers are set only in
 * DrawInstances, because they depend on where the batch starts. A current GL context is needed
 * throughout, destruction included.
 */
#include "platform/gl/gl_mesh.h"

#include <cstdint>

namespace platform {
namespace {

// GL takes buffer offsets as pointers.
const void* Offset(size_t bytes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

GlMesh::GlMesh(const PrimitiveMesh& mesh, GLuint instanceBuffer) : instances_(instanceBuffer) {
  using V = PrimitiveMesh::Vertex;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(V)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, uv)));
  glGenBuffers(1, &ibo_);
  // This binding is stored in the vertex array, so it must be made while vao_ is bound; drawing
  // then needs no index buffer bind.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  indexCount_ = static_cast<GLsizei>(mesh.indices().size());
  for (GLuint i = 3; i <= 11; ++i) {
    glEnableVertexAttribArray(i);
    // Advances once per instance, not per vertex. Locations 3–6 take model, 7 color, 8–10 normal
    // and 11 tilingOffset.
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  // instances_ is not deleted with the others: it came from the caller.
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlMesh::DrawInstances(size_t first, size_t count) const {
  glBindVertexArray(vao_);
  // glVertexAttribPointer captures the buffer bound at the time, so this must precede the calls
  // below.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // No base-instance draw in GL 3.3 / ES 3.0: point the instance attributes at the batch.
  const size_t base = first * sizeof(Instance);
  // A matrix takes one location per column: column 2 goes to location 5, 32 bytes into model.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(
        3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        Offset(base + offsetof(Instance, model) + size_t{column} * 4 * sizeof(float)));
  }
  for (GLuint column = 0; column < 3; ++column) {
    glVertexAttribPointer(
        8 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        Offset(base + offsetof(Instance, normal) + size_t{column} * 4 * sizeof(float)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        Offset(base + offsetof(Instance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        Offset(base + offsetof(Instance, tilingOffset)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace platform

// GlMesh: one primitive mesh on the GPU (vertex and index buffers in a vertex array) whose
// per-instance attributes (model matrix, normal matrix, colour, texture tiling) are read from the
// renderer's instance buffer. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/primitive_mesh.h"

namespace platform {

class GlMesh {
 public:
  /// Per-instance data as the instance buffer holds it.
  struct Instance {
    float model[16];
    float normal[12];  // inverse transpose of the model's 3 × 3 part, three padded columns
    float color[4];
    float tilingOffset[4];  // main texture scale (x, y) and offset (z, w)
  };

  GlMesh(const PrimitiveMesh& mesh, GLuint instanceBuffer);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  /// Draws `count` instances starting at instance `first` of the instance buffer.
  void DrawInstances(size_t first, size_t count) const;
  size_t triangleCount() const { return static_cast<size_t>(indexCount_) / 3; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace platform

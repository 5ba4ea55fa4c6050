// GlRenderer: draws each frame with OpenGL 3.3 core (or ES 3.0) in the render phase: the
// DrawList the null renderer would keep, submitted as instanced mesh batches, then sprites,
// particles and world labels, debug lines, and the interface on top under its masks' scissors.
// Made and destroyed with the window's GL context current; the window swaps after the frame.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/gl_shader.h"
#include "platform/gl/label_texture_cache.h"
#include "platform/gl/text_rasterizer.h"
#include "platform/render/frame/draw_list.h"
#include "platform/render/frame/draw_list_builder.h"
#include "platform/render/primitive_mesh.h"

namespace platform {

class GlRenderer final : public EngineSystem {
 public:
  /// Compiles the shaders, uploads the sprite atlas and opens the font; throws
  /// std::runtime_error (naming the font package when no CJK font exists).
  GlRenderer();
  ~GlRenderer() override;

  std::string_view systemName() const override { return "GlRenderer"; }
  int order() const override { return SystemOrder::kRender; }
  void OnAttach(Engine& engine) override { engine_ = &engine; }
  void OnDetach() override { engine_ = nullptr; }
  void Render() override;

  /// What the last frame drew.
  const DrawList& drawList() const { return list_; }
  const LabelTextureCache& labelTextures() const { return *labels_; }
  /// Draw calls issued by the last frame.
  int drawCalls() const { return drawCalls_; }
  /// Mesh instances and their triangles submitted by the last frame.
  size_t meshInstances() const { return meshInstances_; }
  size_t meshTriangles() const { return meshTriangles_; }

 private:
  struct QuadVertex {
    float position[3];
    float local[2];
    float rect[4];
    float color[4];
    float fill0[4];
    float fill1[4];
    float tiles[2];
  };
  /// Consecutive quads that share a label texture (any, for quads that use only the sprite
  /// atlas), scissor and space: one draw call.
  struct Run {
    GLuint labelTexture;  // 0 while no quad of the run is a label
    int scissor;
    bool world;
    bool interface;
    size_t first, count;
  };

  void BuildQuads();
  void AddQuad(const DrawList::UiQuad& q, bool interface);
  void AddBillboard(const DrawList::Billboard& b);
  void DrawSky();
  void DrawMeshes();
  void DrawRuns(bool interface);
  void DrawLines();
  void SetUpQuadArray(GLuint vao, GLuint vbo);
  /// The quad shader with `transform`, no fog, and the atlas on both texture units.
  void UseQuadShader(const glm::mat4& transform);
  /// Writes `bytes` of `data` into the array buffer `buffer`, whose storage (`capacity` bytes)
  /// is made anew only when it must grow: storage given every frame made the software device
  /// map and fault fresh pages every frame.
  static void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes);
  GlMesh& Mesh(const std::string& name, PrimitiveMesh::Detail detail);

  Engine* engine_ = nullptr;
  DrawListBuilder builder_;
  DrawList list_;
  std::unique_ptr<GlShader> meshShader_, quadShader_;
  std::unique_ptr<TextRasterizer> text_;
  std::unique_ptr<LabelTextureCache> labels_;
  std::map<std::pair<std::string, PrimitiveMesh::Detail>, std::unique_ptr<GlMesh>> meshes_;
  GLuint atlas_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
  size_t quadIndexCapacity_ = 0;                              // quads the index buffer covers
  size_t instanceBytes_ = 0, quadBytes_ = 0, lineBytes_ = 0;  // storage of the three buffers
  std::vector<GlMesh::Instance> instances_;
  // Per batch, the first instance and count of its opaque instances, then of its see-through ones.
  std::vector<std::pair<size_t, size_t>> meshRanges_;
  std::vector<QuadVertex> quads_;
  std::vector<QuadVertex> lines_;
  std::vector<Run> runs_;
  glm::mat4 viewProjection_{1.0f};
  int drawCalls_ = 0;
  size_t meshInstances_ = 0, meshTriangles_ = 0;
};

}  // namespace platform

// The GL drawing of a frame's DrawList. Every quad of the frame goes into one vertex buffer that
// is uploaded once; draw calls are runs of quads sharing texture, scissor and space. Meshes are
// one instanced call per batch.
#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/engine.h"
#include "platform/gl/shader_sources.h"
#include "platform/render/sprite_atlas.h"

namespace platform {
namespace {

// Normalising divides by the length, about 1.28, so the mesh shader gets the unit vector (0.31,
// 0.78, -0.54) and not the numbers written here.
const glm::vec3 kToLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.7f));
constexpr float kAmbient = 0.5f;

// The software device frees its frame's bins (about 8 MB for a full scene) as the next frame
// starts and allocates them again in the draw calls. With the C library's default the freed top of
// the heap went back to the kernel each frame, and the draws then faulted every page in again:
// half of the submission's time. A higher trim threshold keeps that memory for the next frame.
#if defined(__GLIBC__)
constexpr int kHeapTrimThresholdBytes = 64 << 20;
#endif

// GL takes buffer offsets as pointers.
const void* Offset(size_t bytes) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

// Writes four floats, so `out` needs room for all of them. Three-component values must be padded
// first, as the normal matrix columns are.
void Put(float* out, glm::vec4 v) { std::memcpy(out, glm::value_ptr(v), sizeof(float) * 4); }

}  // namespace

GlRenderer::GlRenderer() {
#if defined(__GLIBC__)
  // The setting holds for the whole process, not just this renderer, so it comes before the larger
  // allocations below.
  mallopt(M_TRIM_THRESHOLD, kHeapTrimThresholdBytes);
#endif
  meshShader_ =
      std::make_unique<GlShader>(shader_sources::kMeshVertex, shader_sources::kMeshFragment);
  quadShader_ =
      std::make_unique<GlShader>(shader_sources::kQuadVertex, shader_sources::kQuadFragment);
  // The cache keeps a reference to the rasterizer, so the rasterizer must be made first and
  // outlive it.
  text_ = std::make_unique<TextRasterizer>();
  labels_ = std::make_unique<LabelTextureCache>(*text_);

  const SpriteAtlas& atlas = SpriteAtlas::Get();
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, atlas.pixels().data());
  // The atlas has a single mip level. GL's default minifying filter expects mipmaps and would
  // leave the texture incomplete, so the filter must be set here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Only the name is made here; storage comes with the first upload. Each mesh is handed this name
  // when it is built, so the buffer has to exist before the first mesh and keep its name as it
  // grows.
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  SetUpQuadArray(quadVao_, quadVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);  // recorded in the quad vertex array
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  SetUpQuadArray(lineVao_, lineVbo_);
  glBindVertexArray(0);
  // GL holds an error flag until it is read, so one check at the end covers the calls above.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    throw std::runtime_error("GL renderer set-up failed with GL error " + std::to_string(e));
  }
}

// Needs the GL context still current, for the body and for the shaders, which are released as
// members after it. Meshes and labels go first: the meshes read from the instance buffer deleted
// below, and the labels refer to the rasterizer.
GlRenderer::~GlRenderer() {
  meshes_.clear();
  labels_.reset();
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &atlas_);
}

// Attribute locations 0 to 6 follow the order of the table, so a new vertex field needs a table
// row, a higher loop bound and a matching shader input. Each pointer call records the buffer bound
// at that moment, which is why `vbo` is bound first. The vertex array stays bound on return, and
// the constructor relies on that to attach the index buffer.
void GlRenderer::SetUpQuadArray(GLuint vao, GLuint vbo) {
  using V = QuadVertex;
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  struct Attribute {
    GLint size;
    size_t offset;
  };
  const Attribute attributes[] = {{3, offsetof(V, position)}, {2, offsetof(V, local)},
                                  {4, offsetof(V, rect)},     {4, offsetof(V, color)},
                                  {4, offsetof(V, fill0)},    {4, offsetof(V, fill1)},
                                  {2, offsetof(V, tiles)}};
  for (GLuint i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(V),
                          Offset(attributes[i].offset));
  }
}

// Growing replaces the storage but keeps the buffer's name, so vertex arrays that point at it stay
// valid. `capacity` must always match the real storage, so nothing else may resize these buffers.
// With zero bytes it only binds the buffer.
void GlRenderer::Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // Growth is by at least half: from 1000 bytes, a need of 1200 gives 1500, and a need of 4000
    // gives 4000.
    capacity = std::max(bytes, capacity + capacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Leaves texture unit 0 active. Unit 1 gets the atlas as a stand-by so that the label sampler has
// a complete texture even when no label is drawn.
void GlRenderer::UseQuadShader(const glm::mat4& transform) {
  quadShader_->Use();
  glUniformMatrix4fv(quadShader_->Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glUniform2f(quadShader_->Uniform("uFog"), 0, 0);
  glUniform1i(quadShader_->Uniform("uTexture"), 0);
  glUniform1i(quadShader_->Uniform("uLabels"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
}

// Builds a mesh the first time a name and detail are asked for and keeps it until the renderer is
// destroyed. The map owns each mesh through a pointer, so returned references survive later
// insertions.
GlMesh& GlRenderer::Mesh(const std::string& name, PrimitiveMesh::Detail detail) {
  auto it = meshes_.find({name, detail});
  if (it == meshes_.end()) {
    it = meshes_
             .emplace(std::pair{name, detail},
                      std::make_unique<GlMesh>(PrimitiveMesh::Build(name, detail), instanceBuffer_))
             .first;
  }
  return *it->second;
}

// Appends four vertices and either extends the last run or starts a new one. Only the last run is
// considered, since joining an earlier one would change the order in which blended quads are
// painted.
void GlRenderer::AddQuad(const DrawList::UiQuad& q, bool interface) {
  GLuint labelTexture = 0;
  std::array<glm::vec3, 4> corners = q.corners;
  glm::vec4 rect = q.uvRect;
  if (q.label >= 0) {
    const DrawList::Label& label = list_.labels[static_cast<size_t>(q.label)];
    const LabelTextureCache::Entry& e = labels_->Get(label.text, label.pixelSize);
    // Text that draws nothing leaves before any vertex is added, so vertices and run counts stay
    // in step.
    if (!e.texture) return;
    // The text's own size, centred in the label's rectangle.
    glm::vec3 center = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    // Only the directions of the rectangle's edges are kept. An edge of zero length cannot be
    // normalised, so the plain x or y axis stands in for it.
    glm::vec3 right = corners[1] - corners[0], up = corners[3] - corners[0];
    right = glm::length(right) > 0 ? glm::normalize(right) : glm::vec3(1, 0, 0);
    up = glm::length(up) > 0 ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // Half sizes in the quad's own units: a text 200 pixels wide at 0.01 units per pixel gives 1,
    // so the quad is 2 units wide.
    const float hw = static_cast<float>(e.width) * label.unitsPerPixel * 0.5f;
    const float hh = static_cast<float>(e.height) * label.unitsPerPixel * 0.5f;
    glm::vec3 lowerLeft = center - right * hw - up * hh;
    if (!q.world) lowerLeft = glm::round(lowerLeft);  // whole pixels keep screen text crisp
    corners = {lowerLeft, lowerLeft + right * 2.0f * hw,
               lowerLeft + right * 2.0f * hw + up * 2.0f * hh, lowerLeft + up * 2.0f * hh};
    labelTexture = e.texture;
    rect = e.uv;
  }
  // Runs lower left, lower right, upper right, upper left. The corners and the index pattern in
  // BuildQuads use the same order.
  static const glm::vec2 kLocal[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    QuadVertex v{};
    std::memcpy(v.position, glm::value_ptr(corners[static_cast<size_t>(i)]), sizeof v.position);
    v.local[0] = kLocal[i].x;
    v.local[1] = kLocal[i].y;
    Put(v.rect, rect);
    const Color& c = q.colors[static_cast<size_t>(i)];
    Put(v.color, {c.r, c.g, c.b, c.a});
    Put(v.fill0,
        {static_cast<float>(q.fill.mode), q.fill.amount, q.fill.center.x, q.fill.center.y});
    // w picks the texture: 1 for the label textures, 0 for the sprite atlas.
    Put(v.fill1, {q.fill.direction.x, q.fill.direction.y, q.fill.span, labelTexture ? 1.0f : 0.0f});
    v.tiles[0] = q.tiles.x;
    v.tiles[1] = q.tiles.y;
    quads_.push_back(v);
  }
  const size_t index = quads_.size() / 4 - 1;
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // A quad without a label fits any run, because its vertices select the atlas themselves.
    // Atlas, label page 5, atlas makes one run with texture 5; a label on page 7 then starts
    // another.
    const bool textureFits =
        !labelTexture || !last.labelTexture || last.labelTexture == labelTexture;
    if (textureFits && last.scissor == q.scissor && last.world == q.world &&
        last.interface == interface) {
      // A run that began with atlas quads takes on the texture of its first label.
      if (labelTexture) last.labelTexture = labelTexture;
      ++last.count;
      return;
    }
  }
  runs_.push_back({labelTexture, q.scissor, q.world, interface, index, 1});
}

// `right` and `up` are half extents: a `right` of length 2 makes a quad 4 units wide. Fields not
// set here keep the UiQuad defaults.
void GlRenderer::AddBillboard(const DrawList::Billboard& b) {
  DrawList::UiQuad q;
  q.corners = {b.center - b.right - b.up, b.center + b.right - b.up, b.center + b.right + b.up,
               b.center - b.right + b.up};
  q.uvRect = b.uvRect;
  q.colors = {b.color, b.color, b.color, b.color};
  q.world = true;
  AddQuad(q, false);
}

// Fills the frame's vertices and runs in painting order, world quads first and then the interface,
// and uploads them in one go. It also looks up every label, so it has to run between the label
// cache's BeginFrame and FinishUploads.
void GlRenderer::BuildQuads() {
  quads_.clear();
  runs_.clear();
  if (list_.hasCamera) {
    for (const auto& s : list_.shadows) AddBillboard(s);
    for (const auto& s : list_.sprites) AddBillboard(s);
    for (const auto& p : list_.particles) AddBillboard(p);
    for (const auto& l : list_.worldLabels) AddQuad(l, false);
  }
  for (const auto& q : list_.interface) {
    // World-space quads need the view-projection of a camera, so without one they are dropped.
    if (q.world && !list_.hasCamera) continue;
    AddQuad(q, true);
  }
  const size_t quadCount = quads_.size() / 4;
  Upload(quadVbo_, quadBytes_, quads_.data(), quads_.size() * sizeof(QuadVertex));
  // The index pattern is the same for all quads, so it is rewritten only when a frame has more
  // quads than ever before. At least doubling keeps that rare: from 100, a need of 130 gives 200.
  if (quadCount > quadIndexCapacity_) {
    quadIndexCapacity_ = std::max(quadCount, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(quadIndexCapacity_ * 6);
    for (uint32_t i = 0; i < quadIndexCapacity_; ++i) {
      const uint32_t b = i * 4;
      // Two triangles per quad: quad 0 uses 0, 1, 2 and 0, 2, 3; quad 1 uses 4, 5, 6 and 4, 6, 7.
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // The index buffer binding belongs to the vertex array, so binding the array is what directs
    // the data into `quadIbo_`.
    glBindVertexArray(quadVao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
}

void GlRenderer::DrawMeshes() {
  // Opaque instances first, then see-through ones (colour alpha below 1, such as gate panels),
  // each pass batch by batch, so the see-through ones blend over everything solid behind them.
  instances_.clear();
  meshRanges_.clear();
  for (const bool seeThrough : {false, true}) {
    for (const auto& b : list_.batches) {
      const size_t first = instances_.size();
      for (const auto& inst : b.instances) {
        if ((inst.color.a < 1.0f) != seeThrough) continue;
        GlMesh::Instance gi;
        std::memcpy(gi.model, glm::value_ptr(inst.model), sizeof gi.model);
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // model stretched by 2 along x scales the normal's x by 0.5.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(inst.model)));
        for (int c = 0; c < 3; ++c)
          Put(&gi.normal[static_cast<size_t>(c) * 4], glm::vec4(normal[c], 0));
        Put(gi.color, {inst.color.r, inst.color.g, inst.color.b, inst.color.a});
        Put(gi.tilingOffset, inst.tilingOffset);
        instances_.push_back(gi);
      }
      // Pushed even when the count is zero, so that a range's position alone tells its batch and
      // pass.
      meshRanges_.emplace_back(first, instances_.size() - first);
    }
  }
  if (instances_.empty()) return;
  Upload(instanceBuffer_, instanceBytes_, instances_.data(),
         instances_.size() * sizeof(GlMesh::Instance));
  meshShader_->Use();
  glUniformMatrix4fv(meshShader_->Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection_));
  glUniform3fv(meshShader_->Uniform("uToLight"), 1, glm::value_ptr(kToLight));
  glUniform1f(meshShader_->Uniform("uAmbient"), kAmbient);
  const DrawList::Look& look = list_.look;
  glUniform3fv(meshShader_->Uniform("uCameraPosition"), 1, glm::value_ptr(list_.cameraPosition));
  glUniform3f(meshShader_->Uniform("uSkyColor"), look.skyTop.r, look.skyTop.g, look.skyTop.b);
  glUniform3f(meshShader_->Uniform("uFogColor"), look.skyHorizon.r, look.skyHorizon.g,
              look.skyHorizon.b);
  const float fogSpan = look.fogEnd - look.fogStart;
  // The shader gets a factor instead of the end distance: fog from 50 to 150 gives 0.01. A span of
  // zero or less gives 0, which also avoids the division.
  glUniform2f(meshShader_->Uniform("uFog"), look.fogStart, fogSpan > 0 ? 1.0f / fogSpan : 0.0f);
  glUniform1i(meshShader_->Uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  const GLint rect = meshShader_->Uniform("uRect");
  const GLint textured = meshShader_->Uniform("uTextured");
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // The meshes' outward windings look clockwise through the left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  const size_t batchCount = list_.batches.size();
  for (size_t i = 0; i < meshRanges_.size(); ++i) {
    // The first range of the second pass. The switch must come before the empty-range check below,
    // or an empty first range would skip it and the see-through instances would be drawn as
    // opaque.
    if (i == batchCount) {
      // See-through ones test depth but write none, so they never hide each other.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const auto [first, count] = meshRanges_[i];
    if (count == 0) continue;
    // Ranges hold all batches twice, once per pass: with 3 batches, range 4 is the see-through
    // part of batch 1.
    const auto& b = list_.batches[i % batchCount];
    glUniform1i(textured, b.texture.empty() ? 0 : 1);
    const glm::vec4 uv = builder_.UvRect(b.texture);
    glUniform4fv(rect, 1, glm::value_ptr(uv));
    const GlMesh& mesh = Mesh(b.mesh, b.detail);
    mesh.DrawInstances(first, count);
    ++drawCalls_;
    meshInstances_ += count;
    meshTriangles_ += count * mesh.triangleCount();
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Draws either the world runs or the interface runs. Blending stays on and depth writes stay off
// at return; DrawLines, called next, works in that state.
void GlRenderer::DrawRuns(bool interface) {
  const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(list_.screen.x), 0.0f,
                                      static_cast<float>(list_.screen.y), -1.0f, 1.0f);
  UseQuadShader(screen);
  const GLint transform = quadShader_->Uniform("uTransform");
  // The loop's texture binds must land on unit 1, the label sampler, leaving the atlas on unit 0.
  glActiveTexture(GL_TEXTURE1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(quadVao_);
  const GLint fog = quadShader_->Uniform("uFog");
  const DrawList::Look& look = list_.look;
  const float fogSpan = look.fogEnd - look.fogStart;
  glUniform3fv(quadShader_->Uniform("uCameraPosition"), 1, glm::value_ptr(list_.cameraPosition));
  glUniform3f(quadShader_->Uniform("uFogColor"), look.skyHorizon.r, look.skyHorizon.g,
              look.skyHorizon.b);
  for (const Run& r : runs_) {
    if (r.interface != interface) continue;
    // Interface runs can also lie in the world, so transform, fog and depth test follow the run's
    // space, not the pass.
    glUniformMatrix4fv(transform, 1, GL_FALSE, glm::value_ptr(r.world ? viewProjection_ : screen));
    glUniform2f(fog, look.fogStart, r.world && fogSpan > 0 ? 1.0f / fogSpan : 0.0f);
    if (r.world) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    if (r.scissor >= 0) {
      const glm::ivec4 s = list_.scissors[static_cast<size_t>(r.scissor)];
      glEnable(GL_SCISSOR_TEST);
      glScissor(s.x, s.y, s.z, s.w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, r.labelTexture ? r.labelTexture : atlas_);
    // Six indices of four bytes per quad: a run starting at quad 10 with 3 quads draws 18 indices
    // from byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count * 6), GL_UNSIGNED_INT,
                   Offset(r.first * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

// Shares `lines_` and its buffer with DrawSky, which is finished with both by the time this runs.
// The lines test depth against the meshes but write none.
void GlRenderer::DrawLines() {
  if (list_.lines.empty() || !list_.hasCamera) return;
  lines_.clear();
  const glm::vec4 white = builder_.UvRect("white");
  for (const auto& l : list_.lines) {
    for (glm::vec3 p : {l.from, l.to}) {
      QuadVertex v{};
      std::memcpy(v.position, glm::value_ptr(p), sizeof v.position);
      Put(v.rect, white);
      Put(v.color, {l.color.r, l.color.g, l.color.b, l.color.a});
      v.fill1[0] = 1;
      v.tiles[0] = v.tiles[1] = 1;
      lines_.push_back(v);
    }
  }
  Upload(lineVbo_, lineBytes_, lines_.data(), lines_.size() * sizeof(QuadVertex));
  UseQuadShader(viewProjection_);  // no fog: debug lines stay readable far off
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(lineVao_);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
}

void GlRenderer::DrawSky() {
  // From the top of the screen down to the horizon the sky fades into its horizon colour: the
  // fog's colour, so the far track meets it.
  const glm::vec3 eye = list_.cameraPosition;
  const glm::mat4 camToWorld = glm::inverse(list_.view);
  glm::vec3 ahead(camToWorld[2]);
  ahead.y = 0;
  // Looking straight up or down leaves no level direction to normalise, so a fixed one is used.
  if (glm::length(ahead) < 1e-4f) ahead = {0, 0, 1};
  glm::vec4 clip = viewProjection_ * glm::vec4(eye + glm::normalize(ahead) * 1000.0f, 1);
  // The view's third column may point either way along the look: take the side in front.
  if (clip.w <= 0) clip = viewProjection_ * glm::vec4(eye - glm::normalize(ahead) * 1000.0f, 1);
  const float h = static_cast<float>(list_.screen.y), w = static_cast<float>(list_.screen.x);
  // Maps clip space to pixels from the bottom: a ratio of 0.2 on a screen 1000 high gives 600. If
  // neither side is in front, the horizon goes to the top and no band is drawn.
  float horizon = clip.w > 0 ? (clip.y / clip.w * 0.5f + 0.5f) * h : h;
  horizon = std::clamp(horizon, 0.0f, h);
  // Below the horizon the clear colour (the horizon's) shows: only the band above is drawn.
  if (horizon >= h - 0.5f) return;
  const Color top = list_.look.skyTop, low = list_.look.skyHorizon;
  const glm::vec4 white = builder_.UvRect("white");
  lines_.clear();
  // Depth and the fill values stay zero; a zero in the last fill component selects the atlas,
  // where the white sprite lies.
  auto vertex = [&](float x, float y, Color c) {
    QuadVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    Put(v.rect, white);
    Put(v.color, {c.r, c.g, c.b, 1});
    v.tiles[0] = v.tiles[1] = 1;
    lines_.push_back(v);
  };
  vertex(0, horizon, low);
  vertex(w, horizon, low);
  vertex(w, h, top);
  vertex(0, horizon, low);
  vertex(w, h, top);
  vertex(0, h, top);
  // Through the kept storage the lines share: a buffer made anew here would be smaller than the
  // capacity the lines' upload counts on.
  Upload(lineVbo_, lineBytes_, lines_.data(), lines_.size() * sizeof(QuadVertex));
  UseQuadShader(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(lineVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lines_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

// Builds the draw list, prepares all quads and then draws from back to front: sky, meshes, world
// quads, debug lines, interface. Without an engine it returns at once and the last frame's counts
// remain.
void GlRenderer::Render() {
  if (!engine_) return;
  drawCalls_ = 0;
  meshInstances_ = meshTriangles_ = 0;
  builder_.Build(*engine_, list_);
  // Must come before any label lookup of the frame, since it may drop entries and empty pages that
  // quads would otherwise refer to.
  labels_->BeginFrame();
  if (list_.screen.x <= 0 || list_.screen.y <= 0) return;
  viewProjection_ = list_.projection * list_.view;
  glViewport(0, 0, list_.screen.x, list_.screen.y);
  // Clearing obeys the scissor and the depth mask, and the last frame's DrawRuns left depth writes
  // off. Without this reset the old depth values would survive the clear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  Color bg = list_.hasCamera ? list_.background : Color{0, 0, 0, 1};
  if (list_.hasCamera && list_.look.sky) bg = list_.look.skyHorizon;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BuildQuads();
  // All labels have been looked up by now, so the pages' mipmaps are rebuilt once, before the
  // first draw that samples them.
  labels_->FinishUploads();
  if (list_.hasCamera) {
    if (list_.look.sky) DrawSky();
    DrawMeshes();
  }
  DrawRuns(false);
  DrawLines();
  DrawRuns(true);
}

}  // namespace platform

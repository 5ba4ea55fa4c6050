// DrawList: everything one frame draws, worked out from the scene without a device: instanced
// mesh batches (renderers outside the camera's view left out), world sprites, particle billboards,
// world labels, interface quads in drawing order with their scissor rectangles, and debug lines.
// DrawListBuilder fills it; the null renderer keeps it for tests and the GL renderer submits it.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/render/primitive_mesh.h"
#include "platform/ui/corner_gradient.h"

namespace platform {

class DrawList {
 public:
  struct MeshInstance {
    glm::mat4 model;
    Color color;
    /// The main texture's scale (x, y) and offset (z, w): per instance, since gates animate it.
    glm::vec4 tilingOffset{1, 1, 0, 0};
  };
  /// Renderers of one mesh, detail and texture drawn in one call.
  struct MeshBatch {
    std::string mesh;
    PrimitiveMesh::Detail detail = PrimitiveMesh::Detail::Full;  // fewer triangles when far
    std::string texture;                                         // atlas sprite name, "" for none
    std::vector<MeshInstance> instances;
  };
  /// A camera-facing square (particles) or a flat quad in the world (sprite renderers).
  struct Billboard {
    glm::vec3 center;
    glm::vec3 right;  // half-extent vectors in world units
    glm::vec3 up;
    glm::vec4 uvRect;  // atlas rectangle, 0–1, (u0, v0, u1, v1) with v from the top
    Color color;
  };
  /// How a filled image hides part of itself, for the shader: mode 0 shows everything, 1 shows
  /// points whose distance from `center` along `direction` is at most `amount`, 2 shows points
  /// whose clockwise angle about `center` from `direction` is at most `amount` × `span` radians.
  struct Fill {
    int mode = 0;
    float amount = 1;
    glm::vec2 center{0.0f};
    glm::vec2 direction{1.0f, 0.0f};
    float span = 0;
    /// The same test the shader makes, at a point (0–1 across the image).
    bool Shows(glm::vec2 uv) const;
  };
  /// One textured quad of the interface: an image, a slice of a sliced image, or a text label.
  struct UiQuad {
    std::array<glm::vec3, 4> corners;  // lower-left, lower-right, upper-right, upper-left
    glm::vec4 uvRect{0, 0, 1, 1};      // atlas rectangle (unused by labels)
    glm::vec2 tiles{1, 1};             // repeats of the sprite across the quad (tiled images)
    std::array<Color, 4> colors;       // per corner, same order as `corners`
    Fill fill;
    int label = -1;      // index into labels: the quad is that label's text, centred in corners
    int scissor = -1;    // index into scissors, -1 for none
    bool world = false;  // corners in world units (world canvas) rather than screen pixels
    LiveId element;      // the scene object drawn (interface quads), for checks of what covers what
    bool particle = false;  // one of a canvas particle effect's, free to fly off the screen
  };
  struct Label {
    std::string text;
    int pixelSize = 0;        // glyph height the text is rasterised at
    float unitsPerPixel = 1;  // size of one text pixel where the quad lives
  };

  /// Empties the list for the next frame; batch and label storage is kept for reuse.
  void Clear();
  /// A batch for this frame (appended to `batches`), on the storage of one an earlier frame drew
  /// when there is one.
  MeshBatch& AddBatch(const std::string& mesh, PrimitiveMesh::Detail detail,
                      const std::string& texture);
  /// A label for this frame (appended to `labels`); its text is copied into kept storage.
  Label& AddLabel(const std::string& text, int pixelSize, float unitsPerPixel);

  // Camera.
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  Color background{0, 0, 0, 1};
  glm::ivec2 screen{0, 0};

  /// The light and air of the scene: a sky from `skyTop` overhead to `skyHorizon`, and distance
  /// fog from `fogStart` to `fogEnd` units from the camera blending into the horizon's colour.
  struct Look {
    Color skyTop{0, 0, 0, 1};
    Color skyHorizon{0, 0, 0, 1};
    float fogStart = 0;
    float fogEnd = 0;  // 0: no fog
    bool sky = false;  // false: the background is flat
    /// How much fog covers a point `distance` units from the camera, 0–1.
    float FogAt(float distance) const;
  } look;

  /// This frame's batches, each with at least one instance, in the order first met.
  std::vector<MeshBatch> batches;
  std::vector<Billboard> sprites;
  std::vector<Billboard> particles;
  std::vector<Billboard> shadows;   // flat on the ground, drawn over it before anything else
  std::vector<UiQuad> worldLabels;  // text labels outside any canvas (world = true)
  std::vector<UiQuad> interface;    // world canvases first, then screen canvases in order
  std::vector<Label> labels;
  std::vector<glm::ivec4> scissors;  // x, y, width, height in pixels from the lower-left
  struct Line {
    glm::vec3 from, to;
    Color color;
  };
  std::vector<Line> lines;

  size_t meshCount() const;
  /// Batches with instances this frame (draw calls for meshes).
  size_t batchCount() const;
  /// Emptied batches kept for reuse; never more than the most a recent frame drew.
  size_t spareBatchCount() const { return spareBatches_.size(); }

 private:
  std::vector<MeshBatch> spareBatches_;
  std::vector<std::string> spareTexts_;  // label texts of earlier frames, their buffers kept
};

}  // namespace platform

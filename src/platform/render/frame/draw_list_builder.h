// DrawListBuilder: walks one engine's scene in the render phase and fills a DrawList: mesh
// renderers grouped by mesh and material look, sprites, particles, world labels, every canvas's
// images and labels in drawing order under their masks' scissors, and debug shapes. Shared by the
// null renderer and the GL renderer, so both see the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/frame/draw_list.h"
#include "platform/render/frame/fog_cull.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Button;
class Camera;
class Canvas;
class Component;
class Engine;
class Image;
class MeshRenderer;
class PopIn;
class RectMask;
class SceneObject;
class TextLabel;
class Transform;

class DrawListBuilder {
 public:
  /// Rasterised height of labels that live in the world.
  static constexpr int kWorldLabelPixels = 64;
  /// Meshes whose bounding sphere spans fewer screen pixels in radius than this are drawn with
  /// the low-detail mesh, and below the tiny radius with the tiny one.
  static constexpr float kLowDetailRadiusPixels = 24;
  static constexpr float kTinyDetailRadiusPixels = 8;
  /// Sprite pixels per world unit for sprite renderers.
  static constexpr float kSpritePixelsPerUnit = 100;

  /// Fills `out` (cleared first) with what `engine`'s current frame draws.
  void Build(Engine& engine, DrawList& out);
  /// Draws the interface as it settles: no window mid-pop, no button pressed in (for checks
  /// of the layout, which those draw-time scales never change).
  void SetSettled(bool on) { settled_ = on; }

  /// One piece of a sliced image: its rectangle (x0, y0, x1, y1 in the element's units) and
  /// its part of the sprite (texture coordinates as UvRect gives them).
  struct SlicePiece {
    glm::vec4 rect;
    glm::vec4 uv;
  };
  /// Cuts `rect` into up to nine pieces by the sprite's borders (left, bottom, right, top in
  /// sprite pixels, one pixel per canvas unit): corners keep their size, edges and centre
  /// stretch; borders wider than the rectangle shrink together. Empty pieces are left out.
  static void Slice(const glm::vec4& rect, glm::vec4 border, glm::vec2 spriteSize, glm::vec4 uv,
                    std::vector<SlicePiece>& out);

  /// The atlas rectangle of a sprite as texture coordinates (u left, v bottom, u right, v top;
  /// v counted from the atlas's top row); "white" for an empty name.
  glm::vec4 UvRect(const std::string& sprite);

 private:
  /// The view frustum's planes for `list`'s camera, into planes_.
  void FindPlanes(const DrawList& list);
  void AddMeshes(Engine& engine, DrawList& out);
  void AddShadows(Engine& engine, DrawList& out);
  void AddSpritesAndParticles(Engine& engine, DrawList& out);
  static DrawList::Look LookFor(const Camera& cam);
  void AddWorldLabels(Engine& engine, DrawList& out);
  void AddCanvas(Canvas& canvas, DrawList& out);
  /// What an interface element holds that draws or scales it: each the first of its kind.
  struct Parts {
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    TextLabel* label = nullptr;
    ParticleEffect* particles = nullptr;
    RectMask* mask = nullptr;
    Button* button = nullptr;
    PopIn* popIn = nullptr;
  };
  enum Kind : uint8_t {
    kRect = 1,
    kImage = 2,
    kLabel = 4,
    kParticles = 8,
    kMask = 16,
    kButton = 32,
    kPopIn = 64
  };
  Parts PartsOf(const SceneObject& obj);
  /// The kinds a component's type is (or derives from), cached by type.
  uint8_t KindsOf(const Component& c);
  void Visit(Transform& t, int scissor, DrawList& out);
  /// A pressed button's or an opening window's draw scale (1 for anything else).
  float DrawScale(const Parts& parts) const;
  void AddImage(Image& image, const RectTransform::Rect& r, DrawList& out, int scissor);
  void AddCanvasParticles(ParticleEffect& effect, int scissor, DrawList& out);
  const SpriteRect& Sprite(const std::string& name);

  struct CanvasContext {
    glm::mat4 toTarget{1.0f};  // world → screen pixels (or identity for a world canvas)
    float scale = 1;
    float rootScale = 1;  // the canvas transform's own height scale, which its units leave out
    bool world = false;
  } canvas_;
  std::array<glm::vec4, 6> planes_{};
  FogCull fog_;  // this frame's, found with the planes
  bool settled_ = false;
  long long frame_ = 0;
  double realSeconds_ = 0;
  std::unordered_map<std::string, SpriteRect> sprites_;  // atlas lookups by name
  /// Whether `t` or an object above it holds a canvas (of canvasTransforms_, sorted).
  bool UnderCanvas(const Transform& t) const;

  std::vector<Canvas*> canvases_;
  std::vector<MeshRenderer*> meshes_;  // the renderers of cells that may show
  std::vector<const Transform*> canvasTransforms_;
  std::vector<SlicePiece> pieces_;
  std::vector<ParticleEffect::Particle> particles_;
  std::vector<std::pair<const std::type_info*, uint8_t>> kinds_;  // by component type
};

}  // namespace platform

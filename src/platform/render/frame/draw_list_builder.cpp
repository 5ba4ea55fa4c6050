// Builds a frame's DrawList from the scene. Interface trees are walked depth first in child
// order, so later siblings draw on top; a RectMask narrows the scissor of everything below it.
#include "platform/render/frame/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/frame/mesh_cells.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pop_in.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSphereLineSegments = 24;
constexpr float kUnfilledShade = 0.3f;  // a meter's empty part, as a share of its colour
constexpr int kMinLabelPixels = 4;
constexpr int kMaxLabelPixels = 256;

std::array<Color, 4> Same(Color c) { return {c, c, c, c}; }

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

const std::string kDot = "circle";
constexpr float kHorizonWhiten = 0.3f;                // the horizon, a share of the way to white
constexpr Color kSkyTopShade{0.55f, 0.7f, 0.95f, 1};  // overhead, a deeper blue of it
constexpr float kFogEnd = 150;                        // world units from the camera
constexpr float kFogStartShare = 0.3f;
constexpr float kShadowLift = 0.02f;  // above the ground, against depth fighting
const std::string kWhite = "white";

DrawList::Fill FillFor(const Image& image) {
  DrawList::Fill f;
  if (image.type() != ImageType::Filled) return f;
  f.amount = image.fillAmount();
  const int o = image.fillOrigin();
  switch (image.fillMethod()) {
    case FillMethod::Horizontal:
      f.mode = 1;
      f.center = o == 1 ? glm::vec2(1, 0) : glm::vec2(0, 0);
      f.direction = o == 1 ? glm::vec2(-1, 0) : glm::vec2(1, 0);
      break;
    case FillMethod::Vertical:
      f.mode = 1;
      f.center = o == 1 ? glm::vec2(0, 1) : glm::vec2(0, 0);
      f.direction = o == 1 ? glm::vec2(0, -1) : glm::vec2(0, 1);
      break;
    case FillMethod::Radial90: {  // from a corner: bottom-left, top-left, top-right, bottom-right
      static const glm::vec2 kCenter[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const glm::vec2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      const int k = std::clamp(o, 0, 3);
      f = {2, f.amount, kCenter[k], kStart[k], kPi * 0.5f};
      break;
    }
    case FillMethod::Radial180: {  // from an edge's middle: bottom, left, top, right
      static const glm::vec2 kCenter[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const glm::vec2 kStart[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
      const int k = std::clamp(o, 0, 3);
      f = {2, f.amount, kCenter[k], kStart[k], kPi};
      break;
    }
    case FillMethod::Radial360: {  // about the centre, starting at the bottom, right, top, left
      static const glm::vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      f = {2, f.amount, {0.5f, 0.5f}, kStart[std::clamp(o, 0, 3)], 2 * kPi};
      break;
    }
  }
  return f;
}

}  // namespace

bool DrawListBuilder::UnderCanvas(const Transform& t) const {
  // Against the canvases' transforms (sorted): asking every object above for a Canvas cast each
  // of its components, for every label, every frame.
  for (const Transform* p = &t; p; p = p->parent()) {
    if (std::binary_search(canvasTransforms_.begin(), canvasTransforms_.end(), p)) return true;
  }
  return false;
}

const SpriteRect& DrawListBuilder::Sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) {
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    it = sprites_.emplace(name, atlas.Find(name.empty() ? std::string_view("white") : name)).first;
  }
  return it->second;
}

glm::vec4 DrawListBuilder::UvRect(const std::string& sprite) {
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  const SpriteRect& r = Sprite(sprite);
  const float w = static_cast<float>(std::max(atlas.width(), 1));
  const float h = static_cast<float>(std::max(atlas.height(), 1));
  // Half a texel in, so filtering never reaches the neighbouring sprite.
  return {(static_cast<float>(r.x) + 0.5f) / w, (static_cast<float>(r.y + r.height) - 0.5f) / h,
          (static_cast<float>(r.x + r.width) - 0.5f) / w, (static_cast<float>(r.y) + 0.5f) / h};
}

void DrawListBuilder::FindPlanes(const DrawList& list) {
  // The view frustum's six planes (inside: dot(n, p) + d >= 0), from the clip matrix's rows.
  const glm::mat4 clip = list.projection * list.view;
  const glm::vec4 w(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec4 row(clip[0][axis], clip[1][axis], clip[2][axis], clip[3][axis]);
    const size_t first = static_cast<size_t>(axis) * 2;
    planes_[first] = w + row;
    planes_[first + 1] = w - row;
  }
  // Unit normals, so a sphere's test is one dot product a plane.
  for (glm::vec4& p : planes_) {
    const float n = glm::length(glm::vec3(p));
    if (n > 0) p /= n;
  }
}

void DrawListBuilder::Build(Engine& engine, DrawList& out) {
  out.Clear();
  out.screen = {engine.screenWidth(), engine.screenHeight()};
  frame_ = engine.clock().frameCount();
  realSeconds_ = engine.clock().realtimeSinceStartup();
  if (Camera* cam = Camera::Main()) {
    out.hasCamera = true;
    out.view = cam->viewMatrix();
    out.projection = cam->projectionMatrix();
    out.cameraPosition = cam->transform().position();
    out.background = cam->backgroundColor();
    out.look = LookFor(*cam);
  }
  FindPlanes(out);
  fog_ = FogCull::For(out);
  // Every canvas's transform, switched on or not, for UnderCanvas.
  canvasTransforms_.clear();
  for (Component* c : engine.scene().componentIndex().All<Canvas>()) {
    if (c->alive()) canvasTransforms_.push_back(&c->transform());
  }
  std::sort(canvasTransforms_.begin(), canvasTransforms_.end());  // every block has one
  AddMeshes(engine, out);
  AddShadows(engine, out);
  AddSpritesAndParticles(engine, out);
  AddWorldLabels(engine, out);

  canvases_.clear();
  engine.scene().componentIndex().Collect(canvases_);
  // Nested canvases draw as part of the tree they sit in.
  std::erase_if(canvases_, [this](Canvas* c) {
    const Transform* parent = c->transform().parent();
    return parent && UnderCanvas(*parent);
  });
  // A stable insertion sort: a frame holds a handful of canvases, and std::stable_sort takes a
  // buffer from the heap every frame.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
    return a->sortingOrder() < b->sortingOrder();
  };
  for (size_t i = 1; i < canvases_.size(); ++i) {
    for (size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
    }
  }
  for (Canvas* c : canvases_) AddCanvas(*c, out);

  if (engine.debugShapes()) {
    DebugShapeStore& store = DebugShapeStore::Of(engine);
    for (const auto& l : store.lines()) out.lines.push_back({l.from, l.to, l.color});
    for (const auto& s : store.spheres()) {
      // Three great circles.
      for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kSphereLineSegments; ++i) {
          auto at = [&](int k) {
            const float a = 2 * kPi * static_cast<float>(k) / kSphereLineSegments;
            glm::vec3 p(0.0f);
            p[(axis + 1) % 3] = std::cos(a) * s.radius;
            p[(axis + 2) % 3] = std::sin(a) * s.radius;
            return s.center + p;
          };
          out.lines.push_back({at(i), at(i + 1), s.color});
        }
      }
    }
  }
}

void DrawListBuilder::AddMeshes(Engine& engine, DrawList& out) {
  static const Material kDefault;
  const std::array<glm::vec4, 6>& planes = planes_;
  // Screen pixels per world unit at one unit of depth, for the detail choice.
  const float pixelsPerUnit = out.projection[1][1] * 0.5f * static_cast<float>(out.screen.y);
  // Whether a mesh shows at all, and the detail its size on screen calls for.
  auto place = [&](const glm::mat4& model, float radius, PrimitiveMesh::Detail& detail) {
    detail = PrimitiveMesh::Detail::Full;
    if (!out.hasCamera) return true;
    const glm::vec3 center(model[3]);
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    if (fog_.Hides(center, radius * scale)) return false;
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), center) + p.w < -radius * scale) return false;
    }
    // The view-space z alone: the third row of the view matrix.
    const float depth = out.view[0][2] * center.x + out.view[1][2] * center.y +
                        out.view[2][2] * center.z + out.view[3][2];
    if (depth > 0) {
      const float pixels = radius * scale * pixelsPerUnit / depth;
      if (pixels < kTinyDetailRadiusPixels) {
        detail = PrimitiveMesh::Detail::Tiny;
      } else if (pixels < kLowDetailRadiusPixels) {
        detail = PrimitiveMesh::Detail::Low;
      }
    }
    return true;
  };
  size_t last = 0;
  auto colorOf = [](const MeshRenderer& r) {
    return r.materialCount() ? r.materials().front()->color : kDefault.color;
  };
  // `color` null: the renderer's own, looked up only for what shows.
  auto add = [&](const MeshRenderer& r, const glm::mat4& model, const Color* color) {
    const std::string& mesh = r.mesh().name;
    // Only the primitives have a bounding radius.
    const float radius = PrimitiveMesh::BoundingRadius(mesh);
    if (!(radius > 0)) return;
    PrimitiveMesh::Detail detail{};
    if (!place(model, radius, detail)) return;
    const Material& m = r.materialCount() ? *r.materials().front() : kDefault;
    auto matches = [&](const DrawList::MeshBatch& b) {
      return b.mesh == mesh && b.detail == detail && b.texture == m.mainTexture;
    };
    // Neighbours usually share a batch: try the last one before searching.
    if (last >= out.batches.size() || !matches(out.batches[last])) {
      auto it = std::find_if(out.batches.begin(), out.batches.end(), matches);
      if (it == out.batches.end()) {
        out.AddBatch(mesh, detail, m.mainTexture);
        it = out.batches.end() - 1;
      }
      last = static_cast<size_t>(it - out.batches.begin());
    }
    out.batches[last].instances.push_back(
        {model, color ? *color : colorOf(r), glm::vec4(m.mainTextureScale, m.mainTextureOffset)});
  };
  auto addRenderer = [&](MeshRenderer& r) {
    if (!r.alive() || !r.isActiveAndEnabled()) return;
    add(r, r.transform().localToWorld(), nullptr);
  };
  MeshCells* cells = engine.GetSystem<MeshCells>();
  if (cells && !cells->attached()) cells = nullptr;
  if (cells) cells->Update();
  if (cells && out.hasCamera) {
    // Whole cells that cannot show are left out by the same tests a renderer's sphere meets.
    auto boxShows = [&](glm::vec3 lo, glm::vec3 hi) {
      if (fog_.HidesBox(lo, hi)) return false;
      for (const glm::vec4& p : planes) {
        const glm::vec3 most(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), most) + p.w < 0) return false;
      }
      return true;
    };
    meshes_.clear();
    cells->Collect(boxShows, meshes_);
    for (MeshRenderer* r : meshes_) addRenderer(*r);
  } else {
    for (Component* c : engine.scene().componentIndex().All<MeshRenderer>()) {
      addRenderer(*static_cast<MeshRenderer*>(c));
    }
  }
  // Blend shape 0 as a fill: the lower share of the mesh's height in its colour, the rest dark.
  for (Component* c : engine.scene().componentIndex().All<SkinnedMeshRenderer>()) {
    auto* r = static_cast<SkinnedMeshRenderer*>(c);
    if (!r->alive() || !r->isActiveAndEnabled()) continue;
    const glm::mat4& model = r->transform().localToWorld();
    const float fill = std::clamp(r->GetBlendShapeWeight(0) / 100.0f, 0.0f, 1.0f);
    const Color lit = colorOf(*r);
    const Color dark{lit.r * kUnfilledShade, lit.g * kUnfilledShade, lit.b * kUnfilledShade, lit.a};
    auto part = [&](float from, float to, Color color) {
      if (to - from <= 0.0f) return;
      const glm::mat4 slice = glm::scale(
          glm::translate(model, {0.0f, (from + to) * 0.5f - 0.5f, 0.0f}), {1.0f, to - from, 1.0f});
      add(*r, slice, &color);
    };
    part(0.0f, fill, lit);
    part(fill, 1.0f, dark);
  }
}

DrawList::Look DrawListBuilder::LookFor(const Camera& cam) {
  // Each level's background colour is its sky at the horizon; overhead it deepens, and the fog
  // takes the horizon's colour so the far track melts into the sky.
  const Color bg = cam.backgroundColor();
  DrawList::Look look;
  look.skyTop = look.skyHorizon = bg;
  if (!cam.atmosphere()) return look;
  look.skyHorizon = {bg.r + (1 - bg.r) * kHorizonWhiten, bg.g + (1 - bg.g) * kHorizonWhiten,
                     bg.b + (1 - bg.b) * kHorizonWhiten, 1};
  look.skyTop = {bg.r * kSkyTopShade.r, bg.g * kSkyTopShade.g, bg.b * kSkyTopShade.b, 1};
  look.sky = true;
  const float far = cam.farClipPlane();
  look.fogEnd = std::min(far * 0.95f, kFogEnd);
  look.fogStart = look.fogEnd * kFogStartShare;
  return look;
}

void DrawListBuilder::AddShadows(Engine& engine, DrawList& out) {
  if (!out.hasCamera) return;
  const glm::vec4 uv = UvRect(SpriteAtlas::Get().Has("soft_dot") ? "soft_dot" : "circle");
  for (Component* c : engine.scene().componentIndex().All<BlobShadow>()) {
    auto* s = static_cast<BlobShadow*>(c);
    if (!s->alive() || !s->isActiveAndEnabled()) continue;
    const glm::vec3 p = s->transform().position();
    const float height = p.y - s->groundHeight;
    const float lift = s->fadeHeight > 0 ? std::clamp(1 - height / s->fadeHeight, 0.0f, 1.0f) : 1;
    const float fog = out.look.FogAt(glm::length(p - out.cameraPosition));
    const float alpha = s->strength * lift * (1 - fog);
    if (alpha <= 0.01f) continue;
    const glm::vec3 scale = s->transform().lossyScale();
    const float rx = s->radius * std::abs(scale.x), rz = s->radius * std::abs(scale.z);
    out.shadows.push_back({{p.x, s->groundHeight + kShadowLift, p.z},
                           {rx, 0, 0},
                           {0, 0, rz},
                           uv,
                           {0.05f, 0.05f, 0.12f, alpha}});
  }
}

void DrawListBuilder::AddSpritesAndParticles(Engine& engine, DrawList& out) {
  const ComponentIndex& index = engine.scene().componentIndex();
  for (Component* c : index.All<SpriteRenderer>()) {
    auto* s = static_cast<SpriteRenderer*>(c);
    if (!s->alive() || !s->isActiveAndEnabled() || s->sprite().empty()) continue;
    const SpriteRect& rect = Sprite(s->sprite().name);
    const Transform& t = s->transform();
    const glm::vec3 scale = t.lossyScale();
    const float hw = static_cast<float>(rect.width) / kSpritePixelsPerUnit * 0.5f * scale.x;
    const float hh = static_cast<float>(rect.height) / kSpritePixelsPerUnit * 0.5f * scale.y;
    out.sprites.push_back(
        {t.position(), t.right() * hw, t.up() * hh, UvRect(s->sprite().name), s->color()});
  }
  if (!out.hasCamera) return;
  const glm::mat4 camToWorld = glm::inverse(out.view);
  const glm::vec3 camRight = glm::normalize(glm::vec3(camToWorld[0]));
  const glm::vec3 camUp = glm::normalize(glm::vec3(camToWorld[1]));
  const bool hasDot = SpriteAtlas::Get().Has("circle");
  for (Component* c : index.All<ParticleEffect>()) {
    auto* p = static_cast<ParticleEffect*>(c);
    if (!p->alive() || !p->isActiveAndEnabled() || !p->isShowing()) continue;
    if (UnderCanvas(p->transform())) continue;  // drawn with its canvas
    particles_.clear();
    p->Particles(particles_);
    const std::string& name = p->sprite.empty() || !SpriteAtlas::Get().Has(p->sprite)
                                  ? (hasDot ? kDot : kWhite)
                                  : p->sprite;
    const glm::vec4 uv = UvRect(name);
    for (const ParticleEffect::Particle& q : particles_) {
      if (q.size <= 0 || q.color.a <= 0) continue;
      out.particles.push_back({q.position, camRight * q.size, camUp * q.size, uv, q.color});
    }
  }
}

void DrawListBuilder::AddWorldLabels(Engine& engine, DrawList& out) {
  for (Component* c : engine.scene().componentIndex().All<TextLabel>()) {
    auto* label = static_cast<TextLabel*>(c);
    if (!label->alive() || !label->isActiveAndEnabled() || label->text().empty()) continue;
    const Transform& t = label->transform();
    const float height = label->fontSize() / 10 * t.lossyScale().y;
    const glm::vec3 p = t.position();
    // Its text reaches at most about an em a character either side: past the fog's end it is
    // the horizon's colour, as a mesh there is (a label in a canvas is the canvas's to draw).
    const float reach = height * (1.0f + static_cast<float>(label->text().size()));
    if (fog_.Hides(p, reach)) continue;
    if (UnderCanvas(t)) continue;
    const glm::vec3 r = t.right() * height * 0.5f, u = t.up() * height * 0.5f;
    const CornerGradient g = label->CornerColors();
    DrawList::UiQuad q;
    q.corners = {p - r - u, p + r - u, p + r + u, p - r + u};
    q.colors = {g.bottomLeft, g.bottomRight, g.topRight, g.topLeft};
    q.label = static_cast<int>(out.labels.size());
    q.world = true;
    out.AddLabel(label->text(), kWorldLabelPixels, height / kWorldLabelPixels);
    out.worldLabels.push_back(q);
  }
}

void DrawListBuilder::AddCanvas(Canvas& canvas, DrawList& out) {
  if (!canvas.isActiveAndEnabled()) return;
  canvas_.world = !canvas.isScreenSpace();
  canvas_.scale = canvas.scaleFactor();
  const float rootScale = canvas.transform().lossyScale().y;
  canvas_.rootScale = rootScale != 0 ? rootScale : 1.0f;
  canvas_.toTarget = glm::mat4(1.0f);
  if (!canvas_.world) {
    // Canvas units from its rectangle's lower-left corner, times the scale factor, are pixels.
    const RectTransform* rt = canvas.rectTransform();
    const glm::vec2 size = canvas.size();
    const glm::vec2 lowerLeft = rt ? glm::vec2(rt->rect().x, rt->rect().y) : -size * 0.5f;
    canvas_.toTarget = glm::scale(glm::mat4(1.0f), glm::vec3(canvas_.scale, canvas_.scale, 1)) *
                       glm::translate(glm::mat4(1.0f), glm::vec3(-lowerLeft, 0)) *
                       canvas.transform().worldToLocal();
  }
  Visit(canvas.transform(), -1, out);
}

uint8_t DrawListBuilder::KindsOf(const Component& c) {
  const std::type_info* type = &typeid(c);
  for (const auto& [seen, kinds] : kinds_) {
    if (seen == type) return kinds;
  }
  uint8_t kinds = 0;
  if (dynamic_cast<const RectTransform*>(&c)) kinds |= kRect;
  if (dynamic_cast<const Image*>(&c)) kinds |= kImage;
  if (dynamic_cast<const TextLabel*>(&c)) kinds |= kLabel;
  if (dynamic_cast<const ParticleEffect*>(&c)) kinds |= kParticles;
  if (dynamic_cast<const RectMask*>(&c)) kinds |= kMask;
  if (dynamic_cast<const Button*>(&c)) kinds |= kButton;
  if (dynamic_cast<const PopIn*>(&c)) kinds |= kPopIn;
  kinds_.emplace_back(type, kinds);
  return kinds;
}

DrawListBuilder::Parts DrawListBuilder::PartsOf(const SceneObject& obj) {
  // One pass over the object's components, each type's kinds worked out once: a lookup per kind
  // cast every component of every element of every canvas, every frame. The first of each
  // kind, as GetComponent finds it.
  Parts p;
  for (const auto& owned : obj.components()) {
    Component* c = owned.get();
    const uint8_t kinds = KindsOf(*c);
    if (!kinds) continue;
    if ((kinds & kRect) && !p.rect) p.rect = dynamic_cast<RectTransform*>(c);
    if ((kinds & kImage) && !p.image) p.image = dynamic_cast<Image*>(c);
    if ((kinds & kLabel) && !p.label) p.label = dynamic_cast<TextLabel*>(c);
    if ((kinds & kParticles) && !p.particles) p.particles = dynamic_cast<ParticleEffect*>(c);
    if ((kinds & kMask) && !p.mask) p.mask = dynamic_cast<RectMask*>(c);
    if ((kinds & kButton) && !p.button) p.button = dynamic_cast<Button*>(c);
    if ((kinds & kPopIn) && !p.popIn) p.popIn = dynamic_cast<PopIn*>(c);
  }
  return p;
}

void DrawListBuilder::Visit(Transform& t, int scissor, DrawList& out) {
  SceneObject& obj = t.object();
  if (!obj.activeSelf()) return;
  const Parts parts = PartsOf(obj);
  RectTransform* rt = parts.rect;
  const glm::mat4 outerToTarget = canvas_.toTarget;
  Image* image = parts.image && parts.image->enabled() ? parts.image : nullptr;
  TextLabel* label =
      parts.label && parts.label->enabled() && !parts.label->text().empty() ? parts.label : nullptr;
  RectMask* mask = parts.mask && parts.mask->enabled() && !canvas_.world ? parts.mask : nullptr;
  const float s = rt ? DrawScale(parts) : 1;
  // An element that draws nothing itself (a bare layout box) needs no rectangle of its own.
  if (rt && (image || label || mask || s != 1)) {
    const RectTransform::Rect r = rt->rect();
    if (s != 1) {
      // Scaled about the element's drawn centre, for it and everything under it; layout and
      // pointer hits keep the unscaled rectangle.
      const glm::vec3 c = Apply(canvas_.toTarget * t.localToWorld(), {r.center(), 0});
      canvas_.toTarget = glm::translate(glm::mat4(1.0f), c) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1)) *
                         glm::translate(glm::mat4(1.0f), -c) * canvas_.toTarget;
    }
    const glm::mat4 m = canvas_.toTarget * t.localToWorld();
    const std::array<glm::vec3, 4> corners = {
        Apply(m, {r.x, r.y, 0}), Apply(m, {r.x + r.width, r.y, 0}),
        Apply(m, {r.x + r.width, r.y + r.height, 0}), Apply(m, {r.x, r.y + r.height, 0})};
    if (image) AddImage(*image, r, out, scissor);
    if (label) {
      const CornerGradient g = label->CornerColors();
      DrawList::UiQuad q;
      q.corners = corners;
      q.colors = {g.bottomLeft, g.bottomRight, g.topRight, g.topLeft};
      q.label = static_cast<int>(out.labels.size());
      q.scissor = scissor;
      q.world = canvas_.world;
      q.element = obj.id();
      if (canvas_.world) {
        const float units = label->fontSize() * t.lossyScale().y;
        out.AddLabel(label->text(), DrawListBuilder::kWorldLabelPixels,
                     units / DrawListBuilder::kWorldLabelPixels);
      } else {
        // A scaled parent shrinks the text with its box, as it does every other element.
        const float scale = t.lossyScale().y / canvas_.rootScale;
        const int px = static_cast<int>(std::lround(label->fontSize() * canvas_.scale * scale));
        out.AddLabel(label->text(), std::clamp(px, kMinLabelPixels, kMaxLabelPixels), 1);
      }
      out.interface.push_back(q);
    }
    if (parts.particles) AddCanvasParticles(*parts.particles, scissor, out);
    if (mask) {
      glm::vec2 lo(corners[0]), hi(corners[0]);
      for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
      }
      glm::ivec4 box(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                     static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y)));
      if (scissor >= 0) {  // inside an outer mask: only the overlap shows
        const glm::ivec4 outer = out.scissors[static_cast<size_t>(scissor)];
        box.x = std::max(box.x, outer.x);
        box.y = std::max(box.y, outer.y);
        box.z = std::min(box.z, outer.x + outer.z);
        box.w = std::min(box.w, outer.y + outer.w);
      }
      out.scissors.push_back(
          {box.x, box.y, std::max(box.z - box.x, 0), std::max(box.w - box.y, 0)});
      scissor = static_cast<int>(out.scissors.size()) - 1;
    }
  } else if (rt && parts.particles) {
    AddCanvasParticles(*parts.particles, scissor, out);
  }
  for (int i = 0; i < t.childCount(); ++i) Visit(*t.GetChild(i), scissor, out);
  canvas_.toTarget = outerToTarget;
}

float DrawListBuilder::DrawScale(const Parts& parts) const {
  if (settled_) return 1;
  float s = 1;
  if (parts.button && parts.button->enabled()) s *= parts.button->DrawScale(realSeconds_);
  if (parts.popIn && parts.popIn->enabled()) s *= parts.popIn->DrawScale(frame_, realSeconds_);
  return s;
}

void DrawListBuilder::AddCanvasParticles(ParticleEffect& effect, int scissor, DrawList& out) {
  ParticleEffect* fx = &effect;
  if (!fx->enabled() || !fx->isShowing()) return;
  // Canvas particles live in the canvas's units (speeds, sizes and gravity too) and draw in its
  // order, over what comes before them.
  particles_.clear();
  fx->Particles(particles_);
  const std::string& name = fx->sprite.empty() || !SpriteAtlas::Get().Has(fx->sprite)
                                ? (SpriteAtlas::Get().Has(kDot) ? kDot : kWhite)
                                : fx->sprite;
  DrawList::UiQuad q;
  q.uvRect = UvRect(name);
  q.scissor = scissor;
  q.world = canvas_.world;
  q.particle = true;
  const glm::vec3 right(1, 0, 0), up(0, 1, 0);
  for (const ParticleEffect::Particle& p : particles_) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    // Flat on the canvas: a cone's depth would put them outside the interface's clip range.
    glm::vec3 c = Apply(canvas_.toTarget, p.position);
    const float s = glm::length(Apply(canvas_.toTarget, p.position + right * p.size) - c);
    if (!canvas_.world) c.z = 0;
    q.corners = {c - right * s - up * s, c + right * s - up * s, c + right * s + up * s,
                 c - right * s + up * s};
    q.colors = Same(p.color);
    out.interface.push_back(q);
  }
}

void DrawListBuilder::Slice(const glm::vec4& rect, glm::vec4 b, glm::vec2 spriteSize, glm::vec4 uv,
                            std::vector<SlicePiece>& out) {
  const float width = rect.z - rect.x, height = rect.w - rect.y;
  const float fx = b.x + b.z > width && b.x + b.z > 0 ? width / (b.x + b.z) : 1;
  const float fy = b.y + b.w > height && b.y + b.w > 0 ? height / (b.y + b.w) : 1;
  const float xs[4] = {rect.x, rect.x + b.x * fx, rect.z - b.z * fx, rect.z};
  const float ys[4] = {rect.y, rect.y + b.y * fy, rect.w - b.w * fy, rect.w};
  const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * b.x / spriteSize.x,
                       uv.z - (uv.z - uv.x) * b.z / spriteSize.x, uv.z};
  const float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * b.y / spriteSize.y,
                       uv.w - (uv.w - uv.y) * b.w / spriteSize.y, uv.w};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      out.push_back({{xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]}});
    }
  }
}

void DrawListBuilder::AddImage(Image& image, const RectTransform::Rect& r, DrawList& out,
                               int scissor) {
  // A clear image is a bare hit area (a tap-anywhere panel): it still takes hits but has nothing
  // to draw, and drawing it would blend every pixel of the screen for nothing.
  if (image.color().a <= 0.0f) return;
  const Transform& t = image.transform();
  const glm::mat4 m = canvas_.toTarget * t.localToWorld();
  const SpriteRect& sprite = Sprite(image.sprite().name);
  const glm::vec4 uv = UvRect(image.sprite().name);
  DrawList::UiQuad q;
  q.colors = Same(image.color());
  q.scissor = scissor;
  q.world = canvas_.world;
  q.element = image.object().id();
  auto emit = [&](float x0, float y0, float x1, float y1, glm::vec4 uvRect) {
    q.corners = {Apply(m, {x0, y0, 0}), Apply(m, {x1, y0, 0}), Apply(m, {x1, y1, 0}),
                 Apply(m, {x0, y1, 0})};
    q.uvRect = uvRect;
    out.interface.push_back(q);
  };
  const float sw = static_cast<float>(std::max(sprite.width, 1));
  const float sh = static_cast<float>(std::max(sprite.height, 1));
  switch (image.type()) {
    case ImageType::Sliced:
      pieces_.clear();
      Slice({r.x, r.y, r.x + r.width, r.y + r.height}, sprite.border, {sw, sh}, uv, pieces_);
      for (const SlicePiece& p : pieces_) emit(p.rect.x, p.rect.y, p.rect.z, p.rect.w, p.uv);
      break;
    case ImageType::Tiled:
      q.tiles = {std::max(r.width / sw, 1e-3f), std::max(r.height / sh, 1e-3f)};
      emit(r.x, r.y, r.x + r.width, r.y + r.height, uv);
      break;
    case ImageType::Simple:
    case ImageType::Filled: {
      float x0 = r.x, y0 = r.y, w = r.width, h = r.height;
      if (image.preserveAspect() && w > 0 && h > 0) {
        const float aspect = sw / sh;
        if (w / h > aspect) {
          x0 += (w - h * aspect) * 0.5f;
          w = h * aspect;
        } else {
          y0 += (h - w / aspect) * 0.5f;
          h = w / aspect;
        }
      }
      q.fill = FillFor(image);
      emit(x0, y0, x0 + w, y0 + h, uv);
      break;
    }
  }
}

}  // namespace platform

// Hit tests walk each canvas's tree in reverse drawing order and stop at the first hit. The
// pointer is taken into each element's local space, so scaled and rotated elements hit where
// they are drawn.
#include "platform/ui/interface_raycaster.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"

namespace platform {
namespace {

// Left and bottom edges are inside, right and top are not, so two elements sharing an edge never
// both claim a point on it. An empty rectangle contains nothing.
bool Inside(const RectTransform::Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Canvas-local point of a screen pixel: the canvas spans the screen, scaled.
glm::vec3 CanvasWorldPoint(const Canvas& canvas, glm::vec2 pixel) {
  // The canvas must have a RectTransform; callers check first. At scale 2, with the rectangle's
  // corner at (-400, -300), pixel (800, 600) becomes local (0, 0).
  const RectTransform::Rect r = canvas.rectTransform()->rect();
  const glm::vec2 local = glm::vec2(r.x, r.y) + pixel / canvas.scaleFactor();
  return canvas.transform().TransformPoint({local.x, local.y, 0.0f});
}

}  // namespace

// Climbs to the top and keeps the last match. World-space and disabled canvases are passed over
// without ending the search.
Canvas* InterfaceRaycaster::RootCanvas(const Transform& t) {
  Canvas* root = nullptr;
  for (const Transform* at = &t; at; at = at->parent()) {
    auto* c = at->object().GetComponent<Canvas>();
    if (c && c->isScreenSpace() && c->enabled()) root = c;
  }
  return root;
}

std::optional<glm::vec2> InterfaceRaycaster::ScreenToLocal(const RectTransform& rt,
                                                           glm::vec2 pixel) {
  const Canvas* canvas = RootCanvas(rt.transform());
  if (!canvas || !canvas->rectTransform()) return std::nullopt;
  // Goes from pixel to canvas to world to element, so the result can be compared directly with
  // rt.rect().
  const glm::vec3 local = rt.transform().InverseTransformPoint(CanvasWorldPoint(*canvas, pixel));
  return glm::vec2(local.x, local.y);
}

std::optional<RectTransform::Rect> InterfaceRaycaster::ScreenRect(const RectTransform& rt) {
  const Canvas* canvas = RootCanvas(rt.transform());
  if (!canvas || !canvas->rectTransform()) return std::nullopt;
  const RectTransform::Rect r = rt.rect();
  const RectTransform::Rect cr = canvas->rectTransform()->rect();
  const float scale = canvas->scaleFactor();
  // Inverted limits let the first corner set both. The bits of i choose the corner: bit 0 the
  // right side, bit 1 the top. An element turned by 45 degrees gets a box larger than itself.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 corner(r.x + (i & 1 ? r.width : 0), r.y + (i & 2 ? r.height : 0), 0);
    const glm::vec3 world = rt.transform().TransformPoint(corner);
    const glm::vec3 inCanvas = canvas->transform().InverseTransformPoint(world);
    // Reverses CanvasWorldPoint: subtract the canvas corner, then multiply by the scale.
    const glm::vec2 pixel = (glm::vec2(inCanvas.x, inCanvas.y) - glm::vec2(cr.x, cr.y)) * scale;
    lo = glm::min(lo, pixel);
    hi = glm::max(hi, pixel);
  }
  return RectTransform::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Graphic* InterfaceRaycaster::Raycast(const Scene& scene, glm::vec2 pixel) {
  struct Root {
    Canvas* canvas;
    size_t made;
  };
  std::vector<Root> roots;
  const auto all = scene.componentIndex().All<Canvas>();
  for (size_t i = 0; i < all.size(); ++i) {
    auto* c = static_cast<Canvas*>(all[i]);
    if (!c->alive() || !c->isActiveAndEnabled() || !c->isScreenSpace()) continue;
    // Testing a nested canvas here as well would visit its elements twice. Its own sortingOrder
    // has no effect on hits; the root's decides.
    if (!c->rectTransform() || RootCanvas(c->transform()) != c)
      continue;  // nested: walked with its root
    roots.push_back({c, i});
  }
  std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) {
      return a.canvas->sortingOrder() > b.canvas->sortingOrder();
    }
    return a.made > b.made;
  });
  for (const Root& r : roots) {
    // The world point is worked out per canvas, since each has its own scale and transform.
    if (Graphic* g = Visit(r.canvas->transform(), CanvasWorldPoint(*r.canvas, pixel))) return g;
  }
  return nullptr;
}

// Depth first, last child first, and the element itself after its children: the first hit is the
// one drawn on top.
Graphic* InterfaceRaycaster::Visit(const Transform& t, glm::vec3 world) {
  SceneObject& o = t.object();
  if (!o.activeSelf()) return nullptr;
  const auto* rt = o.GetComponent<RectTransform>();
  std::optional<bool> inside;
  // Computed at most once, on demand, and shared by the mask and graphic tests. Call it only when
  // rt is set.
  auto pointInside = [&] {
    if (!inside) {
      const glm::vec3 local = t.InverseTransformPoint(world);
      inside = Inside(rt->rect(), {local.x, local.y});
    }
    return *inside;
  };
  if (rt) {
    const auto* mask = o.GetComponent<RectMask>();
    if (mask && mask->enabled() && !pointInside()) return nullptr;  // everything below is clipped
  }
  // Children are visited even when this object has no RectTransform or the point is outside it,
  // because they may extend beyond their parent.
  for (int i = t.childCount() - 1; i >= 0; --i) {
    if (Graphic* g = Visit(*t.GetChild(i), world)) return g;
  }
  if (!rt) return nullptr;
  auto* g = o.GetComponent<Graphic>();
  // A graphic that refuses hits yields null, so the search continues with what lies beneath.
  if (g && g->enabled() && g->raycastTarget() && pointInside()) return g;
  return nullptr;
}

}  // namespace platform

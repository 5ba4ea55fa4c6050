// InterfaceRaycaster: which interface element is under a screen point. Screen canvases are tried
// from the top of the drawing order down (higher sortingOrder first, later-made canvas first on
// ties); inside a canvas, later children draw over earlier ones and children over their parent.
// An element is hit when its Graphic accepts hits and the point lies in its rectangle and in the
// rectangle of every RectMask above it. World-space canvases take no screen hits.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Graphic;
class Scene;
class Transform;

class InterfaceRaycaster {
 public:
  /// The topmost Graphic accepting hits at `pixel` (screen pixels, lower-left origin), or null.
  static Graphic* Raycast(const Scene& scene, glm::vec2 pixel);
  /// `pixel` in the local space of `rt`'s rectangle, through its root screen canvas; nothing
  /// when it is not under an active screen canvas.
  static std::optional<glm::vec2> ScreenToLocal(const RectTransform& rt, glm::vec2 pixel);
  /// The element's rectangle on screen, pixels (the box around its corners), for bots and
  /// tests that tap it; nothing when it is not under a screen canvas.
  static std::optional<RectTransform::Rect> ScreenRect(const RectTransform& rt);
  /// The outermost screen-space canvas above `t` (itself included), or null.
  static Canvas* RootCanvas(const Transform& t);

 private:
  static Graphic* Visit(const Transform& t, glm::vec3 world);
};

}  // namespace platform

// VectorExtensions: component setters, random points, bound and distance tests, and the
// conversions between world, screen, viewport and interface canvas points. A canvas point is
// measured from the canvas centre in canvas units; its z is 0.
#pragma once

#include <glm/glm.hpp>

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

namespace Velka::Helpers {

class VectorExtensions {
 public:
  static glm::vec3 SetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
  static glm::vec3 SetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
  static glm::vec3 SetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
  static glm::vec2 SetX(glm::vec2 v, float x) { return {x, v.y}; }
  static glm::vec2 SetY(glm::vec2 v, float y) { return {v.x, y}; }
  /// (v.x, 0, v.y).
  static glm::vec3 Vector3XZ(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

  /// True when every component lies within [−halfSize, halfSize], edges included.
  static bool IsInBoundArea(glm::vec3 localPos, glm::vec3 halfSize);
  /// True when `self` is strictly farther from `origin` than `comparedTo` is.
  static bool IsBigger(glm::vec3 self, glm::vec3 origin, glm::vec3 comparedTo);
  /// A uniform random point of the box spanned by two corners (x, y, z drawn in that order).
  static glm::vec3 GetRandomBetween(glm::vec3 v1, glm::vec3 v2);
  /// (p1.x − p2.x, p1.z − p2.z).
  static glm::vec2 Difference2D(glm::vec3 p1, glm::vec3 p2);
  /// Squared distance in the x–z plane (no square root).
  static float Distance2D(glm::vec3 v1, glm::vec3 v2);

  /// Viewport point (0–1) to canvas point, by the canvas's size.
  static glm::vec3 ViewPortToCanvasPoint(glm::vec3 viewPoint, const platform::Canvas& canvas);
  static glm::vec3 CanvasToViewPort(glm::vec3 canvasPoint, const platform::Canvas& canvas);
  /// Through `cam`'s viewport; a null `cam` means the main camera. With no camera at all the
  /// result is the canvas centre (0, 0, 0).
  static glm::vec3 WorldToCanvasPoint(glm::vec3 worldPos, const platform::Canvas& canvas,
                                      const platform::Camera* cam = nullptr);
  /// `screenPos` in pixels; a null `cam` means the main camera (none: the canvas centre).
  static glm::vec3 ScreenToCanvasPoint(glm::vec3 screenPos, const platform::Canvas& canvas,
                                       const platform::Camera* cam = nullptr);
  /// The point |camera world z − zDepth| along `cam`'s ray through the canvas point.
  static glm::vec3 CanvasToWorldPoint(glm::vec3 canvasPos, float zDepth,
                                      const platform::Canvas& canvas, const platform::Camera& cam);
};

}  // namespace Velka::Helpers

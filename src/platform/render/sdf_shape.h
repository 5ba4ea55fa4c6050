// SdfShape: a 2D shape given by its signed distance (negative inside, in pixels) and a bounding
// box, with makers for the primitives the sprite painters use and combinators to build icons.
// Distances are exact for the primitives and bounds for combinations: enough for one-pixel
// anti-aliasing and soft shadows. Coordinates are sprite pixels, y down, pixel centres at +0.5.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

class SdfShape {
 public:
  using Distance = std::function<float(glm::vec2)>;

  SdfShape(Distance distance, glm::vec2 boxMin, glm::vec2 boxMax);

  /// Signed distance in pixels from `p` to the edge (negative inside).
  float At(glm::vec2 p) const { return distance_(p); }
  glm::vec2 boxMin() const { return boxMin_; }
  glm::vec2 boxMax() const { return boxMax_; }

  static SdfShape Circle(glm::vec2 centre, float radius);
  static SdfShape Ellipse(glm::vec2 centre, glm::vec2 radii);
  /// A rectangle from `min` to `max` with corners rounded by `radius` (clamped to half the size).
  static SdfShape RoundRect(glm::vec2 min, glm::vec2 max, float radius);
  /// A line from `a` to `b`, `width` thick, with round caps.
  static SdfShape Segment(glm::vec2 a, glm::vec2 b, float width);
  /// A ring part from angle `fromDeg` to `toDeg` (degrees, clockwise on screen from +x), round
  /// caps.
  static SdfShape Arc(glm::vec2 centre, float radius, float width, float fromDeg, float toDeg);
  /// A closed polygon, any winding, at least three points.
  static SdfShape Polygon(std::vector<glm::vec2> points);
  /// A star of `points` tips between radii `outer` and `inner`, first tip straight up.
  static SdfShape Star(glm::vec2 centre, int points, float outer, float inner);

  SdfShape Union(const SdfShape& other) const;
  SdfShape Subtract(const SdfShape& other) const;
  SdfShape Intersect(const SdfShape& other) const;
  /// The shape grown by `amount` pixels (negative shrinks); rounds corners.
  SdfShape Grown(float amount) const;
  /// The outline band `width` thick centred on the edge.
  SdfShape Outline(float width) const;
  SdfShape Translated(glm::vec2 offset) const;
  /// Turned by `degrees` (clockwise on screen) about `pivot`.
  SdfShape Rotated(float degrees, glm::vec2 pivot) const;

 private:
  Distance distance_;
  glm::vec2 boxMin_;
  glm::vec2 boxMax_;
};

}  // namespace platform

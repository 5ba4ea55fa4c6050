// Signed distances of the primitives (the usual closed forms) and their combinations.
#include "platform/render/sdf_shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

// Each shape pairs a distance function, negative inside and positive outside, with a box that
// bounds it. Primitives capture their parameters by value and combinations copy the functions of
// their operands, so a result does not depend on the shapes it came from. Combinations nest:
// sampling a union samples both sides, down to the primitives. An operation that moves or enlarges
// the shape must do the same to the box. Angles arrive in degrees and are turned into radians
// here.
constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Turns towards rising angles: a quarter turn takes (1, 0) to (0, 1).
glm::vec2 Turn(glm::vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

SdfShape::SdfShape(Distance distance, glm::vec2 boxMin, glm::vec2 boxMax)
    : distance_(std::move(distance)), boxMin_(boxMin), boxMax_(boxMax) {}

SdfShape SdfShape::Circle(glm::vec2 centre, float radius) {
  return SdfShape([=](glm::vec2 p) { return glm::length(p - centre) - radius; }, centre - radius,
                  centre + radius);
}

SdfShape SdfShape::Ellipse(glm::vec2 centre, glm::vec2 radii) {
  // Distance in the unit circle's space, scaled back by the smaller radius: exact on the edge,
  // which is all anti-aliasing needs.
  const float scale = std::min(radii.x, radii.y);
  // Both radii must be above zero because the offset is divided by them.
  return SdfShape([=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * scale; },
                  centre - radii, centre + radii);
}

SdfShape SdfShape::RoundRect(glm::vec2 min, glm::vec2 max, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f;
  const glm::vec2 half = (max - min) * 0.5f;
  // The radius is held to half the shorter side: a 40 by 20 box asked for 15 gets 10. This needs
  // min no greater than max on both axes, since clamp requires ordered limits.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return SdfShape(
      [=](glm::vec2 p) {
        // Taking the absolute value folds the four corners into one; q is then the offset from the
        // centre of that corner's arc.
        const glm::vec2 q = glm::abs(p - centre) - half + r;
        // The first term measures outside the inner rectangle and the second, zero or negative,
        // measures within it. At the centre of a 20 by 20 square with radius 0, q is (-10, -10)
        // and the result is -10.
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
      },
      min, max);
}

SdfShape SdfShape::Segment(glm::vec2 a, glm::vec2 b, float width) {
  const float r = width * 0.5f;
  return SdfShape(
      [=](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping t to the ends gives round caps. When a equals b the length is zero, and t = 0
        // turns the segment into a dot.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t)) - r;
      },
      glm::min(a, b) - r, glm::max(a, b) + r);
}

SdfShape SdfShape::Arc(glm::vec2 centre, float radius, float width, float fromDeg, float toDeg) {
  const float from = Radians(fromDeg);
  const float span = Radians(toDeg - fromDeg);
  const float r = width * 0.5f;
  const glm::vec2 capA = centre + radius * glm::vec2(std::cos(from), std::sin(from));
  const glm::vec2 capB = centre + radius * glm::vec2(std::cos(from + span), std::sin(from + span));
  // The box covers the full circle even for a short arc.
  return SdfShape(
      [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        float a = std::atan2(d.y, d.x) - from;
        a -= std::floor(a / (2 * kPi)) * 2 * kPi;  // into [0, 2pi)
        // Within the sweep the nearest point is on the ring; outside it, one of the caps. For -45
        // to 45 degrees, a point at -30 becomes 15, inside the span of 90, while one at 180
        // becomes 225 and is measured to the caps. toDeg must not be less than fromDeg.
        if (a <= span) return std::abs(glm::length(d) - radius) - r;
        return std::min(glm::length(p - capA), glm::length(p - capB)) - r;
      },
      centre - radius - r, centre + radius + r);
}

SdfShape SdfShape::Polygon(std::vector<glm::vec2> points) {
  if (points.size() < 3) throw std::invalid_argument("a polygon needs three points");
  glm::vec2 lo = points[0], hi = points[0];
  for (const glm::vec2& v : points) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return SdfShape(
      [pts = std::move(points)](glm::vec2 p) {
        // Distances stay squared until the end, so each sample takes one square root.
        float d = glm::dot(p - pts[0], p - pts[0]);
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
          const glm::vec2 e = pts[j] - pts[i];
          const glm::vec2 w = p - pts[i];
          // The nearest point on this edge, with its ends included. Neighbouring points must
          // differ, as the squared edge length is the divisor.
          const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
          d = std::min(d, glm::dot(b, b));
          // Even-odd crossing test along +x.
          if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
              p.x < pts[i].x + (p.y - pts[i].y) * e.x / e.y) {
            // An edge gets here only if its ends lie on different sides of p.y, so e.y was not
            // zero in the division above.
            inside = !inside;
          }
        }
        return inside ? -std::sqrt(d) : std::sqrt(d);
      },
      lo, hi);
}

SdfShape SdfShape::Star(glm::vec2 centre, int points, float outer, float inner) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at -90 degrees, which is up when y grows downwards, and alternates outer and inner
    // corners; five points give steps of 36 degrees.
    const float a = Radians(-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points));
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(pts));
}

SdfShape SdfShape::Union(const SdfShape& other) const {
  // The minimum keeps the edge and the sign right, but deep inside an overlap it can understate
  // the depth.
  return SdfShape(
      [a = distance_, b = other.distance_](glm::vec2 p) { return std::min(a(p), b(p)); },
      glm::min(boxMin_, other.boxMin_), glm::max(boxMax_, other.boxMax_));
}

SdfShape SdfShape::Subtract(const SdfShape& other) const {
  // Cutting never enlarges a shape, so the first box still holds.
  return SdfShape(
      [a = distance_, b = other.distance_](glm::vec2 p) { return std::max(a(p), -b(p)); }, boxMin_,
      boxMax_);
}

SdfShape SdfShape::Intersect(const SdfShape& other) const {
  // Boxes that do not overlap give a result whose minimum exceeds its maximum.
  return SdfShape(
      [a = distance_, b = other.distance_](glm::vec2 p) { return std::max(a(p), b(p)); },
      glm::max(boxMin_, other.boxMin_), glm::min(boxMax_, other.boxMax_));
}

SdfShape SdfShape::Grown(float amount) const {
  // Lowering the distance moves the edge outwards and rounds outer corners; a negative amount
  // shrinks the shape.
  return SdfShape([a = distance_, amount](glm::vec2 p) { return a(p) - amount; }, boxMin_ - amount,
                  boxMax_ + amount);
}

SdfShape SdfShape::Outline(float width) const {
  const float r = width * 0.5f;
  // The absolute value makes a hollow band centred on the old edge, so just half the width lies
  // outside and the box grows by that half.
  return SdfShape([a = distance_, r](glm::vec2 p) { return std::abs(a(p)) - r; }, boxMin_ - r,
                  boxMax_ + r);
}

SdfShape SdfShape::Translated(glm::vec2 offset) const {
  return SdfShape([a = distance_, offset](glm::vec2 p) { return a(p - offset); }, boxMin_ + offset,
                  boxMax_ + offset);
}

SdfShape SdfShape::Rotated(float degrees, glm::vec2 pivot) const {
  const float radians = Radians(degrees);
  // The box of the turned box's corners.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // All four corners are needed because any of them can become an extreme: a square turned by 45
  // degrees needs a box about 1.41 times as wide.
  for (glm::vec2 c :
       {boxMin_, boxMax_, glm::vec2(boxMin_.x, boxMax_.y), glm::vec2(boxMax_.x, boxMin_.y)}) {
    const glm::vec2 t = pivot + Turn(c - pivot, radians);
    lo = glm::min(lo, t);
    hi = glm::max(hi, t);
  }
  // The sample point is turned the opposite way and measured against the unturned shape, which
  // leaves distances unchanged.
  return SdfShape(
      [a = distance_, radians, pivot](glm::vec2 p) { return a(pivot + Turn(p - pivot, -radians)); },
      lo, hi);
}

}  // namespace platform

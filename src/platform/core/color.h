// Colour as red, green, blue and alpha floats in [0, 1]. A type of its own (not a vec4) so
// reflection and data files can tell colours from vectors.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color(glm::vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr glm::vec4 vec() const { return {r, g, b, a}; }

  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }

  /// Blend without clamping `t`, so overshooting curves overshoot the colour too.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform

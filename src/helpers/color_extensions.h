// ColorExtensions: copies of a colour with one channel replaced, or with another colour's red,
// green and blue under its own alpha.
#pragma once

#include "platform/core/color.h"

namespace Velka::Helpers {

class ColorExtensions {
 public:
  static platform::Color SetR(platform::Color c, float r) { return {r, c.g, c.b, c.a}; }
  static platform::Color SetG(platform::Color c, float g) { return {c.r, g, c.b, c.a}; }
  static platform::Color SetB(platform::Color c, float b) { return {c.r, c.g, b, c.a}; }
  static platform::Color SetA(platform::Color c, float a) { return {c.r, c.g, c.b, a}; }
  /// (refColor.r, refColor.g, refColor.b, c.a).
  static platform::Color ChangeColorExceptA(platform::Color c, platform::Color refColor) {
    return {refColor.r, refColor.g, refColor.b, c.a};
  }
};

}  // namespace Velka::Helpers

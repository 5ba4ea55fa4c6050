// Velka::Helpers::UIExtensions: set one channel of an interface graphic's colour (image or text
// label). The tween library has a class of the same name in AsyncOperands.
#pragma once

#include "helpers/color_extensions.h"
#include "platform/ui/graphic.h"

namespace Velka::Helpers {

class UIExtensions {
 public:
  static void SetColorR(platform::Graphic& m, float r) {
    m.SetColor(ColorExtensions::SetR(m.color(), r));
  }
  static void SetColorG(platform::Graphic& m, float g) {
    m.SetColor(ColorExtensions::SetG(m.color(), g));
  }
  static void SetColorB(platform::Graphic& m, float b) {
    m.SetColor(ColorExtensions::SetB(m.color(), b));
  }
  static void SetColorA(platform::Graphic& m, float a) {
    m.SetColor(ColorExtensions::SetA(m.color(), a));
  }
};

}  // namespace Velka::Helpers

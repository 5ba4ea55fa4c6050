// WidthFitter: keeps a row of interface elements inside a narrow screen. The level interface is
// laid out for a canvas 1080 units wide, but on a tall phone the canvas is narrower (about 900
// units at 390 x 844), which would cut the outer shop rows off. Every frame it scales its object
// down, evenly, just enough that `contentWidth` canvas units fit its parent's width; on a canvas
// wide enough it keeps scale 1.
#pragma once

#include "platform/core/component.h"

class WidthFitter : public platform::Component {
 public:
  /// The scale that fits `contentWidth` into `available` (both canvas units): 1 when it fits or
  /// either width is not positive.
  static float FitScale(float contentWidth, float available);

  void Describe(platform::Fields& f) override;
  void OnFrame() override;

  float contentWidth = 0;  // editor-set: the widest the content reaches, in canvas units
};

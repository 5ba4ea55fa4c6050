// PopIn: an interface element that grows into place when it opens: drawn scaled from
// fromScale() to 1 about its centre with an ease-out over seconds() of real time, so a window
// opened while the game is paused still pops. Drawing only: its rectangle, layout and pointer
// hits stay the settled ones throughout. The interface drawer asks it for the scale each frame
// and counts the element opened when it was not drawn the frame before.
#pragma once

#include "platform/core/component.h"

namespace platform {

class PopIn : public Component {
 public:
  float seconds() const { return seconds_; }
  float fromScale() const { return fromScale_; }
  void SetSeconds(float s) { seconds_ = s; }
  void SetFromScale(float s) { fromScale_ = s; }

  /// The scale to draw at in `frame`, at `realSeconds` since start; restarts the pop when the
  /// element was not drawn in the frame before.
  float DrawScale(long long frame, double realSeconds);

  void Describe(Fields& fields) override;
  bool drawingOnly() const override { return true; }

 private:
  float seconds_ = 0.2f;
  float fromScale_ = 0.85f;
  long long lastFrame_ = -2;
  double openedAt_ = 0;
};

}  // namespace platform

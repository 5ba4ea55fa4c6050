// TrackProgress: fills the level's progress bar with the share of the track run so far, from
// where the character stood on the first frame to the finish line. One per level, beside the
// player; it only reads positions and writes the slider.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/ui/slider.h"

class TrackProgress : public platform::Component {
 public:
  /// The share of the way from `start` to `finish` (world z) that `at` has covered, in [0, 1];
  /// 1 when the finish is not ahead of the start.
  static float Share(float start, float finish, float at);

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  void OnFrame() override;

  platform::Ref<platform::Transform> runner;  // the character
  platform::Ref<platform::Transform> finish;  // the finish line
  platform::Ref<platform::Slider> slider;

 private:
  float startZ_ = 0;
};

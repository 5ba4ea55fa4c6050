// AsyncOperands::UIExtensions: tweens of a slider's value and an image's fill amount (health
// bars, meters). The slider and image keep the written value within their own range; a slider
// notifies its listeners at every step. (The helpers library has a class of the same name.)
#pragma once

#include <optional>

#include "platform/core/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "tweens/async_effector.h"

namespace AsyncOperands {

class UIExtensions {
 public:
  /// The slider's value to `targetValue` over `duration` seconds.
  static platform::RoutineHandle AsyncValue(platform::Slider& slider, float targetValue,
                                            float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
  /// The image's fill amount to `targetValue` over `duration` seconds.
  static platform::RoutineHandle AsyncFillAmount(
      platform::Image& image, float targetValue, float duration,
      std::optional<AsyncEffector> effector = std::nullopt);
};

}  // namespace AsyncOperands

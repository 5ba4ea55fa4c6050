// AsyncOperands::UIGraphicExtensions: the colour tween of any interface graphic (images and text
// labels); all four channels blend alike, so a fade to alpha 0 fades the colour with it.
#pragma once

#include <optional>

#include "platform/core/color.h"
#include "platform/core/routine.h"
#include "platform/ui/graphic.h"
#include "tweens/async_effector.h"

namespace AsyncOperands {

class UIGraphicExtensions {
 public:
  /// The graphic's colour to `target` over `duration` seconds (unclamped with back curves).
  static platform::RoutineHandle AsyncColor(platform::Graphic& graphic, platform::Color target,
                                            float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
};

}  // namespace AsyncOperands

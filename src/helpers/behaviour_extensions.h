// BehaviourExtensions: switch a component on or off after a delay of real time (card tiles and
// equip slots), as a routine on `owner` that ends with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Velka::Helpers {

class BehaviourExtensions {
 public:
  /// After `delay` real seconds (going on while the game is paused), c.enabled := value, unless
  /// `c` was destroyed meanwhile. Returns the routine's handle (empty when `owner` is inactive).
  static platform::RoutineHandle SetEnabledDelayed(platform::Component& c, bool value,
                                                   platform::Component& owner, float delay);
};

}  // namespace Velka::Helpers

// SceneObjectExtensions: switch a scene object on or off after a delay of real time, as a
// routine on `owner` that ends with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Velka::Helpers {

class SceneObjectExtensions {
 public:
  /// After `delay` real seconds, c active := value, unless `c` was destroyed meanwhile.
  static platform::RoutineHandle SetActive(platform::SceneObject& c, bool value,
                                           platform::Component& owner, float delay);
};

}  // namespace Velka::Helpers

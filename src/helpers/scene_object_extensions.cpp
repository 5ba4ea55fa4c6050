// SceneObjectExtensions' delayed activation switch.
#include "helpers/scene_object_extensions.h"

#include "helpers/delayed_switch.h"

namespace Velka::Helpers {

// Hands SwitchLater the object's own SetActive as a member pointer and runs the result on `owner`,
// returning the handle of that pending switch.
platform::RoutineHandle SceneObjectExtensions::SetActive(platform::SceneObject& c, bool value,
                                                         platform::Component& owner, float delay) {
  return owner.StartRoutine(
      SwitchLater<platform::SceneObject>(&c, &platform::SceneObject::SetActive, value, delay));
}

}  // namespace Velka::Helpers

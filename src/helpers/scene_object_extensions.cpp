// The delayed activation switch: keeps a Ref to the object, waits in real time, then writes only
// if the object still exists.
#include "helpers/scene_object_extensions.h"

#include "platform/core/ref.h"

namespace Velka::Helpers {
namespace {

platform::Routine ActivateLater(platform::Ref<platform::SceneObject> c, bool value, float delay) {
  co_await platform::RealSeconds(delay);
  if (c) c->SetActive(value);
}

}  // namespace

platform::RoutineHandle SceneObjectExtensions::SetActive(platform::SceneObject& c, bool value,
                                                         platform::Component& owner, float delay) {
  return owner.StartRoutine(ActivateLater(&c, value, delay));
}

}  // namespace Velka::Helpers

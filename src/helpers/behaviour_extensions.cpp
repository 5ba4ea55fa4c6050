// The delayed enable switch: keeps a Ref to the target, waits in real time, then writes only if
// the target still exists.
#include "helpers/behaviour_extensions.h"

#include "platform/core/ref.h"

namespace Velka::Helpers {
namespace {

platform::Routine EnableLater(platform::Ref<platform::Component> c, bool value, float delay) {
  co_await platform::RealSeconds(delay);
  if (c) c->SetEnabled(value);
}

}  // namespace

platform::RoutineHandle BehaviourExtensions::SetEnabledDelayed(platform::Component& c, bool value,
                                                               platform::Component& owner,
                                                               float delay) {
  return owner.StartRoutine(EnableLater(&c, value, delay));
}

}  // namespace Velka::Helpers

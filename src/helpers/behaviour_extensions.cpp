// BehaviourExtensions' delayed enable switch.
#include "helpers/behaviour_extensions.h"

#include "helpers/delayed_switch.h"

namespace Velka::Helpers {

// The routine runs on `owner`, so its life follows that component and not `c`. SwitchLater holds
// `c` as a Ref and tests it after the wait.
platform::RoutineHandle BehaviourExtensions::SetEnabledDelayed(platform::Component& c, bool value,
                                                               platform::Component& owner,
                                                               float delay) {
  return owner.StartRoutine(
      SwitchLater<platform::Component>(&c, &platform::Component::SetEnabled, value, delay));
}

}  // namespace Velka::Helpers

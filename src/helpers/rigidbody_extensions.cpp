// RigidbodyExtensions' delayed kinematic switch; built only with the physics library.
#include "helpers/rigidbody_extensions.h"

#include "helpers/delayed_switch.h"

namespace Velka::Helpers {

platform::RoutineHandle RigidbodyExtensions::SetKinematic(platform::Rigidbody& c, bool value,
                                                          platform::Component& owner, float delay) {
  return owner.StartRoutine(
      SwitchLater<platform::Rigidbody>(&c, &platform::Rigidbody::SetIsKinematic, value, delay));
}

}  // namespace Velka::Helpers

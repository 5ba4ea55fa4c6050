// RigidbodyExtensions' delayed kinematic switch; built only with the physics library.
#include "helpers/rigidbody_extensions.h"

#include "platform/core/ref.h"

namespace Velka::Helpers {
namespace {

platform::Routine KinematicLater(platform::Ref<platform::Rigidbody> c, bool value, float delay) {
  co_await platform::RealSeconds(delay);
  if (c) c->SetIsKinematic(value);
}

}  // namespace

platform::RoutineHandle RigidbodyExtensions::SetKinematic(platform::Rigidbody& c, bool value,
                                                          platform::Component& owner, float delay) {
  return owner.StartRoutine(KinematicLater(&c, value, delay));
}

}  // namespace Velka::Helpers

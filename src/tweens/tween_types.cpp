// The tween library's entries in the type registry.
#include "tweens/tween_types.h"

#include "platform/core/type_registry.h"
#include "tweens/coroutine_owner.h"

namespace AsyncOperands {

void RegisterTweenTypes() {
  platform::TypeRegistry::Get().RegisterComponent<CoroutineOwner>("CoroutineOwner");
}

}  // namespace AsyncOperands

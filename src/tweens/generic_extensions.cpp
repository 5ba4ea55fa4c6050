// Stop-by-handle for any object: forwards to the runner.
#include "tweens/generic_extensions.h"

#include "tweens/coroutine_owner.h"

namespace AsyncOperands {

void GenericExtensions::KillAsync(const platform::Object&, platform::RoutineHandle handle) {
  CoroutineOwner::KillOperand(handle);
}

}  // namespace AsyncOperands

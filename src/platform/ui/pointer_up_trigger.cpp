// PointerUpTrigger: listeners first, then the authored calls.
#include "platform/ui/pointer_up_trigger.h"

#include "platform/core/fields.h"

namespace platform {

void PointerUpTrigger::Fire() {
  if (!isActiveAndEnabled()) return;
  const size_t count = listeners_.size();  // a listener may add or clear listeners
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    Listener l = listeners_[i];
    l();
  }
  onPointerUp_.Invoke();
}

void PointerUpTrigger::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("onPointerUp", onPointerUp_);
}

}  // namespace platform

// PointerDownTrigger: listeners first, then the authored calls.
#include "platform/ui/pointer_down_trigger.h"

#include "platform/core/fields.h"

namespace platform {

void PointerDownTrigger::Fire() {
  if (!isActiveAndEnabled()) return;
  const size_t count = listeners_.size();  // a listener may add or clear listeners
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    Listener l = listeners_[i];
    l();
  }
  onPointerDown_.Invoke();
}

void PointerDownTrigger::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("onPointerDown", onPointerDown_);
}

}  // namespace platform

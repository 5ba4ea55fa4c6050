// Graphic's shared fields.
#include "platform/ui/graphic.h"

#include "platform/core/fields.h"

namespace platform {

void Graphic::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("color", color_);
  f.Field("raycastTarget", raycastTarget_);
}

}  // namespace platform

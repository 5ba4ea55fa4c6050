// Image's fields and the fill-amount range.
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// A loaded value is never clamped on the way in, so the getter clamps too.
float Image::fillAmount() const { return Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("sprite", sprite_);
  f.Field("type", type_);
  f.Field("fillMethod", fillMethod_);
  f.Field("fillOrigin", fillOrigin_);
  f.Field("fillAmount", fillAmount_);
  f.Field("preserveAspect", preserveAspect_);
}

}  // namespace platform

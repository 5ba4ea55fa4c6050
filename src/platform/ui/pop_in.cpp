// PopIn: the opening scale, eased out (fast start, soft landing) and exactly 1 once done.
#include "platform/ui/pop_in.h"

#include <algorithm>

#include "platform/core/fields.h"

namespace platform {

float PopIn::DrawScale(long long frame, double realSeconds) {
  if (frame != lastFrame_ && frame != lastFrame_ + 1) openedAt_ = realSeconds;
  lastFrame_ = frame;
  if (seconds_ <= 0) return 1;
  const float t = std::clamp(static_cast<float>((realSeconds - openedAt_) / seconds_), 0.0f, 1.0f);
  if (t >= 1) return 1;
  const float u = 1 - t;
  return fromScale_ + (1 - fromScale_) * (1 - u * u * u);
}

void PopIn::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("seconds", seconds_);
  f.Field("fromScale", fromScale_);
}

}  // namespace platform

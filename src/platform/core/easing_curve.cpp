// Evaluation of key-framed easing curves: cubic Hermite between neighbouring keys, held at the
// end keys' values outside them. Called by tweens every step and by authored curves of the
// levels, so the common two-key case takes no search.
#include "platform/core/easing_curve.h"

#include <algorithm>
#include <utility>

namespace platform {

EasingCurve::EasingCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) { Sort(); }

void EasingCurve::Sort() {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float EasingCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  const CurveKey& first = keys_.front();
  // Written so a NaN time reads as "before the first key" instead of poisoning the result.
  if (!(t > first.time)) return first.value;
  const CurveKey& last = keys_.back();
  if (t >= last.time) return last.value;

  // first.time < t < last.time: the segment's right key is the first key later than t.
  auto right = keys_.size() == 2
                   ? keys_.begin() + 1
                   : std::upper_bound(keys_.begin() + 1, keys_.end(), t,
                                      [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *right;
  const CurveKey& a = *(right - 1);
  const float gap = b.time - a.time;  // > 0, since a.time <= t < b.time
  const float u = (t - a.time) / gap;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * gap * a.outSlope +
         (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * gap * b.inSlope;
}

}  // namespace platform

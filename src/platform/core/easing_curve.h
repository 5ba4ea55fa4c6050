// Key-framed curve: keys of (time, value, in slope, out slope), cubic Hermite between keys,
// held at the first and last key's value outside them. Tween options and every authored curve
// of the levels (punch paths, message motion, hit-point and shake curves) use it.
#pragma once

#include <vector>

namespace platform {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
};

class EasingCurve {
 public:
  EasingCurve() = default;
  explicit EasingCurve(std::vector<CurveKey> keys);

  /// Value at `t`; 0 for a curve with no keys.
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  std::vector<CurveKey>& keys() { return keys_; }
  /// Keeps keys sorted by time (call after editing keys()).
  void Sort();

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace platform

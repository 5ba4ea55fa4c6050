// The side curve and the aim point of one punch.
#include "arms/punch_path.h"

#include <algorithm>
#include <cmath>

#include "arms/player_arm.h"

namespace {

// The small copy a std::function keeps in place, so handing it over allocates nothing.
struct SideCurve {
  float yDiff;
  float f;
  float operator()(float x) const { return (yDiff - std::pow(x, f)) * PunchPath::kBendPerUnit; }
};

}  // namespace

PunchPath::PunchPath(const PlayerArm& rightArm, bool isRight, float exponent)
    : PunchPath(static_cast<int>(rightArm.armBones.size()), isRight, exponent) {}

PunchPath::PunchPath(int boneCount, bool isRight, float exponent)
    : boneCount_(boneCount),
      isRight_(isRight),
      f_(exponent),
      // Half the bones, rounded down on purpose: the curve peaks at a whole bone.
      yDiff_(std::pow(static_cast<float>(boneCount / 2),  // NOLINT(bugprone-integer-division)
                      exponent)) {}

float PunchPath::XFunc(float x) const { return SideCurve{yDiff_, f_}(x); }

std::function<float(float)> PunchPath::Function() const { return SideCurve{yDiff_, f_}; }

glm::vec3 PunchPath::Side() const {
  return isRight_ ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(-1.0f, 0.0f, 0.0f);
}

glm::vec3 PunchPath::Point(glm::vec3 from, glm::vec3 aim, float t,
                           const platform::EasingCurve& curve) const {
  float bend = XFunc(curve.Evaluate(t) * static_cast<float>(boneCount_));
  if (std::isnan(bend)) bend = 0.0f;
  return from + (aim - from) * std::max(0.0f, std::min(t, 1.0f)) + Side() * bend;
}

// PunchPath: the path of one punch's aim point, shared by the player's and the enemies' punch
// routines. The fist moves on the straight line from a start to the aim point, pushed sideways
// by the punch's side curve: out along the punching side, crossing over half way along the
// chain. Made once per punch; the routine stores Function() as the arm's side curve.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/core/easing_curve.h"

class PlayerArm;

class PunchPath {
 public:
  /// Least and greatest exponent of a punch's side curve; the routine draws one per punch.
  static constexpr float kMinExponent = 1.0f;
  static constexpr float kMaxExponent = 1.3f;
  /// World units of sideways bend per unit of the curve.
  static constexpr float kBendPerUnit = 0.01f;

  /// A punch by the right or the left arm; the bone count is always the right arm's chain
  /// length, also for a left punch. `exponent` is the side curve's f.
  PunchPath(const PlayerArm& rightArm, bool isRight, float exponent);
  /// The same from a bone count.
  PunchPath(int boneCount, bool isRight, float exponent);

  /// The side curve: (yDiff − x^f) × 0.01, where yDiff = (boneCount div 2)^f.
  float XFunc(float x) const;
  /// XFunc as a function value for PlayerArm::SetArmPosition (small: stored in place).
  std::function<float(float)> Function() const;
  /// World right for a right punch, world left for a left one.
  glm::vec3 Side() const;
  /// from + (aim − from) × clamp(t, 0, 1) + Side() × XFunc(curve(t) × boneCount); the curve is
  /// read at the unclamped t, and a sideways term that is not a number counts as 0.
  glm::vec3 Point(glm::vec3 from, glm::vec3 aim, float t, const platform::EasingCurve& curve) const;

  int boneCount() const { return boneCount_; }
  bool isRight() const { return isRight_; }
  float f() const { return f_; }
  float yDiff() const { return yDiff_; }

 private:
  int boneCount_;
  bool isRight_;
  float f_;
  float yDiff_;
};

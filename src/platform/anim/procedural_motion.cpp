// The motion curves. Angles are degrees of Euler turns (z, then x, then y) away from the bone's
// rest rotation: -x swings a limb forward, +x leans the upper body forward, -z lifts the left arm
// outward and +z the right one. Positions are local units.
#include "platform/anim/procedural_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace platform {

namespace {

// Turns a motion, a normalised time and a variant into pose offsets through closed-form curves.
// Evaluate clamps the time and picks the curve; the curves shape their angles and scales with
// sines, Bump, Smooth or OutBack, and set rotations through Turn and SelfTurn. No state is kept
// between calls. Parts a motion does not use are not written, so a pose that still held another
// motion's offsets would keep them.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;

using B = HumanoidBone;

/// 0 at both ends, 1 in the middle.
float Bump(float n) { return std::sin(kPi * std::clamp(n, 0.0f, 1.0f)); }
// The slope is zero at both ends, so a move starts and stops without a jerk: 0.25 gives 0.0625 *
// 2.5, about 0.16.
float Smooth(float n) {
  n = std::clamp(n, 0.0f, 1.0f);
  return n * n * (3.0f - 2.0f * n);
}
/// Overshoots a little before settling at 1.
float OutBack(float n) {
  constexpr float kC1 = 1.70158f;
  constexpr float kC3 = kC1 + 1.0f;
  // With m running from -1 to 0 the terms cancel to 0 at the start and vanish at the end; between
  // them the value peaks at about 1.1 near n = 0.58.
  const float m = n - 1.0f;
  return 1.0f + kC3 * m * m * m + kC1 * m * m;
}

void Turn(AnimatorPose& p, B bone, float x, float y, float z) {
  // Replaces the rotation rather than adding to it, so a motion must pass all three angles of a
  // bone in one call.
  p[bone].rotation = EulerToQuat({x, y, z});
}
void SelfTurn(AnimatorPose& p, float x, float y, float z) {
  p.selfRotation = EulerToQuat({x, y, z});
}

void Idle(float n, AnimatorPose& p) {
  // A whole sine period is 0 at both ends, so the cycle repeats without a jump.
  const float b = std::sin(kTwoPi * n);
  Turn(p, B::Spine, 1.0f * b, 0, 0);
  Turn(p, B::Chest, 2.0f * b, 0, 0);
  Turn(p, B::Head, -1.0f * b, 0, 0);
  Turn(p, B::LeftUpperArm, 0, 0, -8.0f - 1.5f * b);
  Turn(p, B::RightUpperArm, 0, 0, 8.0f + 1.5f * b);
  Turn(p, B::LeftForeArm, -15.0f, 0, 0);
  Turn(p, B::RightForeArm, -15.0f, 0, 0);
  p[B::Hips].position.y = 0.005f * b;
}

// One cycle is two steps; the variant (-1 to 1 as authored) leans the body into a side step.
void Run(float n, float lean, AnimatorPose& p) {
  // At n = 0.25 s is 1: the left thigh is 35 degrees forward and the right one 35 back, the right
  // knee bends to 55 while the left stays at 15, and each arm swings against the leg on its side.
  const float s = std::sin(kTwoPi * n);
  Turn(p, B::LeftUpperLeg, -35.0f * s, 0, 0);
  Turn(p, B::RightUpperLeg, 35.0f * s, 0, 0);
  Turn(p, B::LeftLowerLeg, 15.0f + 40.0f * std::max(0.0f, -s), 0, 0);
  Turn(p, B::RightLowerLeg, 15.0f + 40.0f * std::max(0.0f, s), 0, 0);
  Turn(p, B::LeftUpperArm, 30.0f * s, 0, -10.0f);
  Turn(p, B::RightUpperArm, -30.0f * s, 0, 10.0f);
  Turn(p, B::LeftForeArm, -70.0f, 0, 0);
  Turn(p, B::RightForeArm, -70.0f, 0, 0);
  Turn(p, B::Spine, 8.0f, 0, 0);
  Turn(p, B::Hips, 0, 8.0f * s, -10.0f * lean);
  // The absolute value peaks at n = 0.25 and 0.75, lifting the hips once per step.
  p[B::Hips].position.y = 0.05f * std::abs(s);
}

// Wind-up (to 0.3), strike (to 0.55), recovery; `side` is 1 for the right arm, -1 for the left.
void Attack(float n, float side, AnimatorPose& p) {
  // The three pieces must meet where they join: both give -20 at 0.3 and 30 at 0.55, and the last
  // returns to 0 at 1. Changing one end value without its neighbour makes the chest snap.
  float twist;
  if (n < 0.3f) {
    twist = -20.0f * Smooth(n / 0.3f);
  } else if (n < 0.55f) {
    twist = -20.0f + 50.0f * Smooth((n - 0.3f) / 0.25f);
  } else {
    twist = 30.0f * (1.0f - Smooth((n - 0.55f) / 0.45f));
  }
  // Zero up to n = 0.25, 1 at 0.55 and zero again from 0.85, so the arm is fully stretched just as
  // the chest reaches its furthest turn.
  const float reach = Bump((n - 0.25f) / 0.6f);
  const B upper = side > 0 ? B::RightUpperArm : B::LeftUpperArm;
  const B fore = side > 0 ? B::RightForeArm : B::LeftForeArm;
  const B guardUpper = side > 0 ? B::LeftUpperArm : B::RightUpperArm;
  const B guardFore = side > 0 ? B::LeftForeArm : B::RightForeArm;
  Turn(p, B::Chest, 0, side * twist, 0);
  Turn(p, B::Spine, 0, side * twist * 0.5f, 0);
  Turn(p, upper, -80.0f * reach, 0, side * 10.0f * (1.0f - reach));
  Turn(p, fore, -90.0f * (1.0f - reach), 0, 0);
  Turn(p, guardUpper, -30.0f, 0, 0);
  Turn(p, guardFore, -100.0f, 0, 0);
}

void TakeDamage(float n, AnimatorPose& p) {
  // The second factor drops from 1 to 0.5, so the recoil hits hard and eases out: k is about 0.62
  // at n = 0.25 but 0.44 at 0.75.
  const float k = Bump(n) * (1.0f - 0.5f * n);
  Turn(p, B::Spine, -18.0f * k, 0, 0);
  Turn(p, B::Chest, -10.0f * k, 0, 0);
  Turn(p, B::Head, -15.0f * k, 0, 0);
  Turn(p, B::LeftUpperArm, 0, 0, -15.0f * k);
  Turn(p, B::RightUpperArm, 0, 0, 15.0f * k);
  p[B::Hips].position.z = -0.06f * k;
}

// Knocked off its feet: the head snaps back and the arms fly up, the body falls flat on its
// back (accelerating, with a small bounce as it lands by 75 %) and lies limp, arms flung wide,
// one knee up and the head rolled to one side. The variant picks the side.
void Die(float n, float v, AnimatorPose& p) {
  v = std::clamp(v, 0.0f, 1.0f);
  const float side = (v - 0.5f) * 2.0f;
  const float lean = (v < 0.5f) ? -1.0f : 1.0f;
  const float knock = Bump(n / 0.3f);
  const float t = std::clamp((n - 0.08f) / 0.5f, 0.0f, 1.0f);
  const float e = t * t;  // falling speeds up
  const float bounce = 0.06f * Bump((n - 0.58f) / 0.17f);
  const float rest = Smooth((n - 0.5f) / 0.35f);
  Turn(p, B::Hips, -90.0f * e, 20.0f * side * e, 10.0f * side * e);
  p[B::Hips].position = {0.0f, -0.84f * e + bounce, -0.4f * e};
  Turn(p, B::Spine, -12.0f * knock, 0, 0);
  Turn(p, B::Chest, -10.0f * knock, 0, 0);
  Turn(p, B::Head, -30.0f * knock + 10.0f * rest, 40.0f * lean * rest, 0);
  const float fling = Smooth(n / 0.3f);
  Turn(p, B::LeftUpperArm, -20.0f * knock, 0, -(75.0f + 30.0f * v) * fling);
  Turn(p, B::RightUpperArm, -20.0f * knock, 0, (75.0f + 30.0f * (1.0f - v)) * fling);
  // Bent in the ground's plane once down, so the forearms lie on it.
  Turn(p, B::LeftForeArm, -20.0f * knock, 0, -(20.0f + 30.0f * v) * rest);
  Turn(p, B::RightForeArm, -20.0f * knock, 0, (20.0f + 30.0f * (1.0f - v)) * rest);
  Turn(p, B::LeftUpperLeg, -(10.0f + 35.0f * v) * e, 0, -10.0f * e);
  Turn(p, B::RightUpperLeg, -(10.0f + 35.0f * (1.0f - v)) * e, 0, 10.0f * e);
  Turn(p, B::LeftLowerLeg, (20.0f + 60.0f * v) * e, 0, 0);
  Turn(p, B::RightLowerLeg, (20.0f + 60.0f * (1.0f - v)) * e, 0, 0);
}

// A cheer per cycle: crouch, jump with the knees tucked and both fists punching the air, land.
void Win(float n, AnimatorPose& p) {
  const float crouch = Bump(n / 0.15f) + Bump((n - 0.8f) / 0.2f);
  const float air = Bump((n - 0.12f) / 0.66f);
  const float pump = std::sin(kTwoPi * n);
  p[B::Hips].position.y = 0.38f * air - 0.08f * crouch;
  Turn(p, B::Spine, -6.0f - 4.0f * air, 0, 0);
  Turn(p, B::Chest, -4.0f * air + 6.0f * crouch, 0, 0);
  Turn(p, B::Head, -18.0f * air - 6.0f, 0, 0);
  Turn(p, B::LeftUpperArm, -10.0f * pump, 0, -150.0f - 12.0f * air + 20.0f * crouch);
  Turn(p, B::RightUpperArm, 10.0f * pump, 0, 150.0f + 12.0f * air - 20.0f * crouch);
  Turn(p, B::LeftForeArm, -15.0f - 35.0f * crouch, 0, 0);
  Turn(p, B::RightForeArm, -15.0f - 35.0f * crouch, 0, 0);
  Turn(p, B::LeftUpperLeg, -40.0f * air - 30.0f * crouch, 0, -6.0f * air);
  Turn(p, B::RightUpperLeg, -40.0f * air - 30.0f * crouch, 0, 6.0f * air);
  Turn(p, B::LeftLowerLeg, 75.0f * air + 55.0f * crouch, 0, 0);
  Turn(p, B::RightLowerLeg, 75.0f * air + 55.0f * crouch, 0, 0);
}

void Purchase(float n, AnimatorPose& p) {
  // Dips to 0.85 at n = 0.175, then swells to 1.12 at 0.675. Both branches give 1 at 0.35, so the
  // change of branch does not show.
  const float s =
      n < 0.35f ? 1.0f - 0.15f * Bump(n / 0.35f) : 1.0f + 0.12f * Bump((n - 0.35f) / 0.65f);
  p.selfScale = glm::vec3(s);
  // Two full swings, faded out by 1 - n.
  SelfTurn(p, 0, 0, 8.0f * std::sin(2.0f * kTwoPi * n) * (1.0f - n));
}

void Reminder(float n, AnimatorPose& p) {
  // Restarts at n = 0.5 to give two pulses, peaking at 0.25 and 0.75.
  const float half = n < 0.5f ? n * 2.0f : n * 2.0f - 1.0f;
  p.selfScale = glm::vec3(1.0f + 0.15f * Bump(half));
  SelfTurn(p, 0, 0, 10.0f * std::sin(3.0f * kTwoPi * n) * (1.0f - n));
}

// A punch toward +x (variant 0) swings the top toward +x, toward -x (variant 1) the other way.
void Swing(float n, float v, AnimatorPose& p) {
  const float decay = 1.0f - n;
  // Variant 0 gives 1 and variant 1 gives -1; 0.5 gives 0, which leaves just the tilt about x.
  const float side = 1.0f - 2.0f * std::clamp(v, 0.0f, 1.0f);
  SelfTurn(p, 15.0f * Bump(n) * decay, 0, -25.0f * side * std::sin(1.5f * kTwoPi * n) * decay);
}

}  // namespace

float ProceduralMotion::LengthSeconds(AnimMotion motion) {
  switch (motion) {
    case AnimMotion::None:
      return 1.0f;
    case AnimMotion::Idle:
      return 3.0f;
    case AnimMotion::Run:
      return 0.6f;
    case AnimMotion::AttackRight:
    case AnimMotion::AttackLeft:
      return 0.5f;
    case AnimMotion::TakeDamage:
      return 0.4f;
    case AnimMotion::Die:
      return 1.2f;
    case AnimMotion::Win:
      return 1.0f;
    case AnimMotion::Pop:
    case AnimMotion::Show:
      return 0.3f;
    case AnimMotion::Hide:
      return 0.2f;
    case AnimMotion::Purchase:
      return 0.4f;
    case AnimMotion::Shake:
      return 0.5f;
    case AnimMotion::Reminder:
      return 0.8f;
    case AnimMotion::On:
    case AnimMotion::Off:
      return 0.5f;
    case AnimMotion::Press:
      return 0.25f;
    case AnimMotion::Swing:
      return 0.8f;
    case AnimMotion::Topple:
    case AnimMotion::Pulse:
      return 1.0f;
  }
  // Reached just by a value outside the enumeration. The switch has no default label, so compilers
  // can warn when a new motion lacks a length.
  return 1.0f;
}

void ProceduralMotion::Evaluate(AnimMotion motion, float n, float variant, AnimatorPose& p) {
  // Some curves use n directly: at 1.2 Hide would give an alpha of -0.2. A looping caller has to
  // wrap its time first, since anything above 1 holds the end pose.
  n = std::clamp(n, 0.0f, 1.0f);
  switch (motion) {
    case AnimMotion::None:
      break;
    case AnimMotion::Idle:
      Idle(n, p);
      break;
    case AnimMotion::Run:
      Run(n, variant, p);
      break;
    case AnimMotion::AttackRight:
      Attack(n, 1.0f, p);
      break;
    case AnimMotion::AttackLeft:
      Attack(n, -1.0f, p);
      break;
    case AnimMotion::TakeDamage:
      TakeDamage(n, p);
      break;
    case AnimMotion::Die:
      Die(n, variant, p);
      break;
    case AnimMotion::Win:
      Win(n, p);
      break;
    case AnimMotion::Pop:
      p.selfScale = glm::vec3(1.0f + 0.25f * Bump(n));
      break;
    case AnimMotion::Show:
      p.selfScale = glm::vec3(OutBack(n));
      // Fully opaque from n = 0.5, shortly before the scale reaches its overshoot.
      p.selfAlpha = std::min(1.0f, n * 2.0f);
      break;
    case AnimMotion::Hide:
      p.selfScale = glm::vec3(1.0f - Smooth(n));
      p.selfAlpha = 1.0f - n;
      break;
    case AnimMotion::Purchase:
      Purchase(n, p);
      break;
    case AnimMotion::Shake:
      // Not faded; it ends at no turn because it makes two whole periods.
      SelfTurn(p, 0, 0, 6.0f * std::sin(2.0f * kTwoPi * n));
      break;
    case AnimMotion::Reminder:
      Reminder(n, p);
      break;
    case AnimMotion::On:
      p.selfScale = glm::vec3(Smooth(n));
      break;
    case AnimMotion::Off:
      p.selfScale = glm::vec3(1.0f - Smooth(n));
      break;
    case AnimMotion::Press: {
      const float k = Bump(n);
      // Squashes the height to 0.7 at the middle while width and depth grow to 1.1.
      p.selfScale = {1.0f + 0.1f * k, 1.0f - 0.3f * k, 1.0f + 0.1f * k};
      break;
    }
    case AnimMotion::Swing:
      Swing(n, variant, p);
      break;
    case AnimMotion::Topple:
      SelfTurn(p, 80.0f * Smooth(n), 0, 0);
      p.selfPosition.y = -0.1f * Smooth(n);
      break;
    case AnimMotion::Pulse:
      p.selfScale = glm::vec3(1.0f + 0.06f * std::sin(kTwoPi * n));
      break;
  }
}

}  // namespace platform

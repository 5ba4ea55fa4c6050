// ProceduralMotion: the poses authored states play, written as curves instead of clips.
// Skeleton motions move humanoid bones (idle breathing, run cycle, attacks, recoil, death, win);
// interface motions move the animator's own object (scale, rotation, position, alpha). Each motion
// is a function of its normalised time n in [0, 1] and a variant in [0, 1] (a float parameter a
// state names, e.g. "dieRate"), and has a natural length in seconds. One-shot interface motions
// end at their rest value: scale 1, no turn, alpha 1 — except Hide and Off, which end hidden
// (scale 0), and Topple, which ends fallen over.
#pragma once

#include "platform/anim/animator_pose.h"
#include "platform/core/fields.h"

namespace platform {

enum class AnimMotion {
  None,  // the rest pose (on an upper layer: leaves the layers below as they are)
  // Skeleton.
  Idle,
  Run,
  AttackRight,
  AttackLeft,
  TakeDamage,
  Die,
  Win,
  // The animator's own object.
  Pop,
  Show,
  Hide,
  Purchase,
  Shake,
  Reminder,
  On,
  Off,
  Press,
  Swing,
  Topple,
  Pulse,
};

class ProceduralMotion {
 public:
  /// Natural length of one play (or one cycle) in seconds, used when a state sets none.
  static float LengthSeconds(AnimMotion motion);
  /// Writes the motion's offsets at normalised time `n` (clamped to [0, 1]) into `out`, which
  /// the caller has reset; parts the motion does not move stay at rest.
  static void Evaluate(AnimMotion motion, float n, float variant, AnimatorPose& out);
};

}  // namespace platform

PL_ENUM(platform::AnimMotion, {"None", platform::AnimMotion::None},
        {"Idle", platform::AnimMotion::Idle}, {"Run", platform::AnimMotion::Run},
        {"AttackRight", platform::AnimMotion::AttackRight},
        {"AttackLeft", platform::AnimMotion::AttackLeft},
        {"TakeDamage", platform::AnimMotion::TakeDamage}, {"Die", platform::AnimMotion::Die},
        {"Win", platform::AnimMotion::Win}, {"Pop", platform::AnimMotion::Pop},
        {"Show", platform::AnimMotion::Show}, {"Hide", platform::AnimMotion::Hide},
        {"Purchase", platform::AnimMotion::Purchase}, {"Shake", platform::AnimMotion::Shake},
        {"Reminder", platform::AnimMotion::Reminder}, {"On", platform::AnimMotion::On},
        {"Off", platform::AnimMotion::Off}, {"Press", platform::AnimMotion::Press},
        {"Swing", platform::AnimMotion::Swing}, {"Topple", platform::AnimMotion::Topple},
        {"Pulse", platform::AnimMotion::Pulse})

// ScalePulse: a short procedural scale pulse of its object (a target squashing under a landed
// punch, a number popping with each step of a count-up, a counter icon taking a coin). The
// scale swells to `peak` times the resting scale and settles back over `seconds`, then is the
// resting scale again exactly. Runs as a routine while it plays, so a resting pulse costs
// nothing; a new Play restarts it from the resting scale.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {

class Transform;

class ScalePulse : public Component {
 public:
  glm::vec3 peak{1.18f, 0.84f, 1.18f};  // times the resting scale, at the pulse's height
  float seconds = 0.18f;
  bool realTime = false;  // true for the interface, which pulses while the game is paused

  void Play();
  bool playing() const { return playing_; }
  /// Plays the pulse on `object`, adding one with these values if it has none.
  static void On(SceneObject& object, glm::vec3 peak, float seconds, bool realTime);

  void Describe(Fields& fields) override;

 private:
  Routine PulseEnum();

  RoutineHandle routine_;
  glm::vec3 rest_{1.0f};
  bool playing_ = false;
};

}  // namespace platform

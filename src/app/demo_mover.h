// The demo scene's one behaviour: walks its object forward in hops with a routine, swerving by a
// random amount each hop, so a run's end state depends on the seed and nothing else.
#pragma once

#include "platform/core/component.h"

namespace app {

class DemoMover : public platform::Component {
 public:
  float hopSeconds = 0.25f;  // game seconds between hops
  float hopLength = 1.0f;    // world units forward per hop
  float swerve = 0.5f;       // largest sideways step per hop
  int hops = 0;              // hops made so far

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;

 private:
  platform::Routine HopEnum();
  platform::RoutineHandle hopRoutine_;
};

}  // namespace app

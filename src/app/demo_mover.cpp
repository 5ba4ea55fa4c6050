/*
 * Moves its object in timed hops, by an endless routine started on the first frame.
 */
#include "app/demo_mover.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/services/random.h"

namespace app {

void DemoMover::Describe(platform::Fields& f) {
  f.Field("hopSeconds", hopSeconds);
  f.Field("hopLength", hopLength);
  f.Field("swerve", swerve);
}

void DemoMover::OnFirstFrame() {
  // Stopping the old routine first keeps a repeated call from leaving two loops hopping the same
  // object.
  StopRoutine(hopRoutine_);
  hopRoutine_ = StartRoutine(HopEnum());
}

platform::Routine DemoMover::HopEnum() {
  for (;;) {
    co_await platform::Seconds(hopSeconds);
    float side = platform::Random::Range(-swerve, swerve);
    transform().Translate({side, 0.0f, hopLength});
    ++hops;
  }
}

}  // namespace app

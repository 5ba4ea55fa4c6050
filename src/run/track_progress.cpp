// The progress bar of the run.
#include "run/track_progress.h"

#include <algorithm>

#include "platform/core/fields.h"

// Turns the runner's z into a slider value, measured from the start that the first frame stores;
// start 0, finish 200 and position 50 give 0.25. The early return also avoids dividing by zero.
float TrackProgress::Share(float start, float finish, float at) {
  if (finish <= start) return 1.0f;
  return std::clamp((at - start) / (finish - start), 0.0f, 1.0f);
}

void TrackProgress::OnFirstFrame() {
  if (runner) startZ_ = runner->position().z;
}

void TrackProgress::OnFrame() {
  if (!runner || !finish || !slider) return;
  slider->SetValue(Share(startZ_, finish->position().z, runner->position().z));
}

void TrackProgress::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("runner", runner);
  f.Field("finish", finish);
  f.Field("slider", slider);
}

// BlobShadow: a soft dark disc on the ground under its object (characters, targets, obstacles),
// the cheap stand-in for a cast shadow. It fades as the object rises off the ground and in the
// distance fog. Data only; the drawer lays it.
#pragma once

#include "platform/core/component.h"

namespace platform {

class BlobShadow : public Component {
 public:
  float radius = 0.6f;     // world units, times the object's x scale
  float strength = 0.45f;  // darkening at the centre, 0–1
  float groundHeight = 0;  // world y of the ground it lies on
  float fadeHeight = 3;    // height above the ground at which it is gone

  void Describe(Fields& fields) override;
};

}  // namespace platform

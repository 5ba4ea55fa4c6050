// ObstacleBehaviour: marks an obstacle on the track. The player finds obstacles by their layer,
// so nothing reads this component; it keeps the authored side an obstacle pushes towards.
#pragma once

#include "platform/core/component.h"

class ObstacleBehaviour : public platform::Component {
 public:
  void Describe(platform::Fields& f) override;

  int damageDir = 0;
};

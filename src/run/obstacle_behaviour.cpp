// The obstacle marker's authored field.
#include "run/obstacle_behaviour.h"

#include "platform/core/fields.h"

void ObstacleBehaviour::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("damageDir", damageDir);
}

// BootLoader: the boot scene's one component. On its first frame it opens the level the player
// last played (the stored build index, 1 when nothing is stored); a stored index the build list
// cannot open falls back to the first level with a warning. The boot scene has no level
// interface, so nothing is reported to analytics before the level itself starts.
#pragma once

#include "platform/core/component.h"

class BootLoader : public platform::Component {
 public:
  /// Build index of the first level, opened when nothing usable is stored.
  static constexpr int kFirstLevel = 1;

  /// The build index to open for a stored `stored` among `sceneCount` scenes: `stored` when it
  /// names a level (1 .. sceneCount − 1), else kFirstLevel. Index 0 is the boot scene itself.
  static int LevelToOpen(int stored, int sceneCount);

  void OnFirstFrame() override;
};

// LevelSequence: the next-level rule of the build's level scenes — every level in turn up to
// `levelCountOfGame`, then back to build index 6 — and the check that the rule, followed from a
// level, only ever reaches build indices that exist. InGameUI uses both.
#pragma once

#include <optional>

class LevelSequence {
 public:
  /// Where play goes after the last level: the levels before it are played once.
  static constexpr int kFirstRepeatedLevel = 6;

  /// The build index after `active`: 6 after `levelCountOfGame`, else active + 1.
  static int NextIndex(int active, int levelCountOfGame);
  /// The first build index outside [0, sceneCount) that the rule reaches from `active` (active
  /// itself not counted), or nullopt when every level it reaches exists.
  static std::optional<int> FirstMissingIndex(int active, int levelCountOfGame, int sceneCount);
};

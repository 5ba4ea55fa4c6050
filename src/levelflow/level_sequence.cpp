// The next-level rule and its check against the build list.
#include "levelflow/level_sequence.h"

#include <vector>

int LevelSequence::NextIndex(int active, int levelCountOfGame) {
  return active == levelCountOfGame ? kFirstRepeatedLevel : active + 1;
}

std::optional<int> LevelSequence::FirstMissingIndex(int active, int levelCountOfGame,
                                                    int sceneCount) {
  if (sceneCount <= 0) return NextIndex(active, levelCountOfGame);
  // Every step lands in the list or ends the walk, so it comes back to a seen index within
  // sceneCount steps.
  std::vector<bool> seen(static_cast<size_t>(sceneCount), false);
  int index = active;
  for (;;) {
    index = NextIndex(index, levelCountOfGame);
    if (index < 0 || index >= sceneCount) return index;
    if (seen[static_cast<size_t>(index)]) return std::nullopt;
    seen[static_cast<size_t>(index)] = true;
  }
}

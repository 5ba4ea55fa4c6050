// LevelSurvey: what a loaded level holds, as marks for a map seen from above: the track, the
// sections (the children of the level's "Sections" object), gates with their texts, blocks,
// obstacles, fighters with their sight, bags, meters, coins and the finish. Read once, after the
// level's first frame has set its texts; a tool's pass over the scene, not a frame's.
#pragma once

#include <string>
#include <vector>

#include "levelmap/map_mark.h"

namespace platform {
class Scene;
}

namespace levelmap {

class LevelSurvey {
 public:
  /// Every mark of the scene, the track first, then sections in track order, then the rest.
  static std::vector<MapMark> Of(const platform::Scene& scene);

  /// The section a point of the track lies in: the last section starting at or before `z`
  /// ("" before the first). `marks` as `Of` returns them.
  static std::string SectionAt(const std::vector<MapMark>& marks, float z);
};

}  // namespace levelmap

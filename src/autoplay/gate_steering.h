// GateSteering: where the bot wants the character on the track. It reads what lies ahead (stat
// gates, obstacles, standing blocks) into plain records and picks an x to head for: the best open
// gate of the nearest row ahead, moved to the nearest free lane while an obstacle, a losing gate
// or a block stands close in the way, and drawn a little towards coins close ahead.
#pragma once

#include <vector>

#include "progression/stats/stat_types.h"

namespace platform {
class Scene;
}

namespace autoplay {

class GateSteering {
 public:
  enum class Kind { Gate, Obstacle, Block, Coin };

  /// One thing on the track, in world units.
  struct Thing {
    Kind kind = Kind::Obstacle;
    float x = 0;
    float z = 0;
    float halfWidth = 0.5f;  // half its extent along x
    float halfDepth = 0.0f;  // half its extent along z
    StatTypes stat = StatTypes::Rate;
    float value = 0;   // a gate's amount
    bool open = true;  // a gate that can still be taken
  };

  struct Settings {
    float range = 3.0f;        // the character's x stays within ±range
    float clearance = 0.6f;    // the character's half width plus a margin
    float lookAhead = 40.0f;   // gates farther ahead are not aimed at yet
    float avoidAhead = 9.0f;   // what stands this close ahead must be passed beside
    float rowDepth = 1.5f;     // gates this close in z form one row
    float pickupReach = 1.0f;  // a coin this near the character's x is picked up
  };

  /// What taking a gate is worth to the bot: only positive amounts count, and Rate, Power and
  /// Year come before Range and Income whatever the amounts. Not above 0 means never aim at it.
  static float Worth(StatTypes stat, float value);
  /// The x to head for with the character at (x, z).
  static float ChooseX(const std::vector<Thing>& things, float x, float z, const Settings& s);
  /// Every active gate, obstacle, standing block and coin pickup of `scene`, replacing `out`'s
  /// contents.
  static void Scan(const platform::Scene& scene, std::vector<Thing>& out);
};

}  // namespace autoplay

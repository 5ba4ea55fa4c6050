// GateSteering: where the bot wants the character on the track. It reads what lies ahead (stat
// gates, obstacles, standing blocks and bags, enemies, punch meters) into plain records and picks
// an x to head for: the best open gate of the nearest row ahead, moved to the nearest free lane
// while an obstacle, a losing gate, a block or an enemy it cannot beat stands close in the way,
// drawn towards an enemy it can beat and a meter whose reward gate it wants, and a little
// towards coins close ahead.
#pragma once

#include <vector>

#include "progression/stats/stat_types.h"

namespace platform {
class Scene;
}

namespace autoplay {

class GateSteering {
 public:
  enum class Kind { Gate, Obstacle, Block, Coin, Enemy, Meter };

  /// One thing on the track, in world units.
  struct Thing {
    Kind kind = Kind::Obstacle;
    float x = 0;
    float z = 0;
    float halfWidth = 0.5f;  // half its extent along x
    float halfDepth = 0.0f;  // half its extent along z
    StatTypes stat = StatTypes::Rate;
    float value = 0;      // a gate's amount
    bool open = true;     // a gate that can still be taken
    bool wanted = false;  // an enemy worth fighting, a meter whose reward is worth having
    bool deadly = false;  // a Year loss the character cannot afford
  };

  /// What the character fights with, as the bot reads it.
  struct Fighter {
    float power = 0;       // damage per punch
    float rate = 0;        // punches landed per second, the fist's travel included
    float spareYears = 0;  // years it can lose before the run is lost
  };
  /// What an enemy fights with.
  struct Foe {
    float hp = 0;
    float damage = 0;      // years per hit, its touch included
    float punchSpeed = 0;  // at most this many punches a second
  };

  struct Settings {
    float range = 3.0f;         // the character's x stays within ±range
    float clearance = 0.6f;     // the character's half width plus a margin
    float lookAhead = 40.0f;    // gates farther ahead are not aimed at yet
    float avoidAhead = 9.0f;    // what stands this close ahead must be passed beside
    float rowDepth = 1.5f;      // gates this close in z form one row
    float pickupReach = 1.0f;   // a coin this near the character's x is picked up
    float lineUpAhead = 15.0f;  // wanted targets this close ahead draw the character
  };

  /// What taking a gate is worth to the bot: only positive amounts count, and Rate, Power and
  /// Year come before Range and Income whatever the amounts. Not above 0 means never aim at it.
  static float Worth(StatTypes stat, float value);
  /// Whether `me` punches `foe` down cheaply enough: the punches it needs at its rate, against
  /// the enemy's touch plus every punch the enemy could land meanwhile at its fastest, which must
  /// cost less than half its spare years (the rest of the level needs the other half).
  static bool CanBeat(const Fighter& me, const Foe& foe);
  /// The x to head for with the character at (x, z).
  static float ChooseX(const std::vector<Thing>& things, float x, float z, const Settings& s);
  /// Every active gate, obstacle, standing block or bag, live enemy and meter and coin pickup of
  /// `scene`, replacing `out`'s contents; enemies are judged against `me`.
  static void Scan(const platform::Scene& scene, const Fighter& me, std::vector<Thing>& out);
};

}  // namespace autoplay

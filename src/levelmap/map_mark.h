// MapMark: one thing a level map shows, seen from above: what it is, where it stands on the
// track (x across, z along), its footprint, the reach it covers and the text it carries.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/color.h"

namespace levelmap {

struct MapMark {
  enum class Kind { Track, Section, Gate, Block, Obstacle, Enemy, Bag, Meter, Coin, Finish };

  Kind kind = Kind::Block;
  glm::vec2 centre{0.0f};    // x, z in world units
  glm::vec2 halfSize{0.0f};  // half the footprint along x and z
  float reach = 0;           // a fighter's sight, in world units; 0 for none
  platform::Color colour{1, 1, 1, 1};
  std::string label;

  /// The mark's name in reports and legends ("gate", "block", ...).
  static const char* KindName(Kind kind);
};

}  // namespace levelmap

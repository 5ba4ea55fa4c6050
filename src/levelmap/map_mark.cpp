/*
 * Turns a mark's kind into the fixed lower-case word for reports and legends; Enemy reads
 * "fighter", and a value outside the enum falls through the switch to "?".
 */
#include "levelmap/map_mark.h"

namespace levelmap {

const char* MapMark::KindName(Kind kind) {
  switch (kind) {
    case Kind::Track:
      return "track";
    case Kind::Section:
      return "section";
    case Kind::Gate:
      return "gate";
    case Kind::Block:
      return "block";
    case Kind::Obstacle:
      return "obstacle";
    case Kind::Enemy:
      return "fighter";
    case Kind::Bag:
      return "bag";
    case Kind::Meter:
      return "meter";
    case Kind::Coin:
      return "coin";
    case Kind::Finish:
      return "finish";
  }
  return "?";
}

}  // namespace levelmap

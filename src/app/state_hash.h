// A hash of every live object's name and transform: two runs that print the same hash ended in
// the same state. The seed of replays.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Scene;
}

namespace app {

class StateHash {
 public:
  /// FNV-1a over names, world positions, rotations and scales, in creation order.
  static uint64_t Of(const platform::Scene& scene);
  static std::string Hex(uint64_t hash);
};

}  // namespace app

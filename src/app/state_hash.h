// A hash of the scene dump: every live object's settings, transform and every reflected field of
// its components. Two runs that print the same hash ended in the same state. The seed of replays.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Scene;
}

namespace app {

class StateHash {
 public:
  /// FNV-1a over the scene dump (SceneDump::Dump), in creation order; -0 and 0 hash alike.
  static uint64_t Of(const platform::Scene& scene);
  static std::string Hex(uint64_t hash);
};

}  // namespace app

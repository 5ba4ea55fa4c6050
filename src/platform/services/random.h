// The game's one source of randomness, seeded from --seed. Same seed and same input, same game.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <random>

namespace platform {

class Random {
 public:
  /// Reseeds the one source.
  static void Seed(uint64_t seed);
  /// Uniform float in [min, max] (either order).
  static float Range(float min, float max);
  /// Whole number in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [0, 1].
  static float Value();
  static glm::vec2 InsideUnitCircle();
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace platform

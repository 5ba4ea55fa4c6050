// PerlinNoise: one-dimensional gradient noise for the camera rig's tremble. A pure function of
// its input: the gradients come from a fixed integer hash of the lattice point, so the same input
// gives the same value on every run and machine, with no seed and no table to build.
#pragma once

namespace platform {

class PerlinNoise {
 public:
  /// Smooth noise in [-1, 1]; 0 at every whole number, about one swing per unit of `x`.
  static float Sample(double x);
};

}  // namespace platform

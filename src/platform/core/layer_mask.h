// A set of physics layers as a field kind of its own: files give it as a list of layer names
// (["enemy", "block"]) or as the int of its bits. Names come from LayerNames.
#pragma once

#include <cstdint>

namespace platform {

struct LayerMask {
  int32_t bits = 0;  // bit n set: layer n is in the mask
  bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(bits) >> layer) & 1u) != 0;
  }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace platform

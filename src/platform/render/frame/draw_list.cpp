// DrawList bookkeeping and the fill test the interface shader mirrors.
#include "platform/render/frame/draw_list.h"

#include <cmath>
#include <numbers>

namespace platform {

bool DrawList::Fill::Shows(glm::vec2 uv) const {
  const glm::vec2 d = uv - center;
  if (mode == 1) return glm::dot(d, direction) <= amount + 1e-6f;
  if (mode == 2) {
    if (amount >= 1) return true;
    // Clockwise angle from `direction` to `d` in a y-up frame, in [0, 2π).
    float a = -std::atan2(direction.x * d.y - direction.y * d.x, glm::dot(direction, d));
    if (a < 0) a += 2 * std::numbers::pi_v<float>;
    return a <= amount * span + 1e-6f;
  }
  return true;
}

void DrawList::Clear() {
  hasCamera = false;
  // Batches keep their storage across frames; empty ones are dropped by the builder.
  for (auto& b : batches) b.instances.clear();
  sprites.clear();
  particles.clear();
  worldLabels.clear();
  interface.clear();
  labels.clear();
  scissors.clear();
  lines.clear();
}

size_t DrawList::meshCount() const {
  size_t n = 0;
  for (const auto& b : batches) n += b.instances.size();
  return n;
}

size_t DrawList::batchCount() const {
  size_t n = 0;
  for (const auto& b : batches) n += b.instances.empty() ? 0 : 1;
  return n;
}

}  // namespace platform

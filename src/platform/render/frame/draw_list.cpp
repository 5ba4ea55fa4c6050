// DrawList bookkeeping and the fill test the interface shader mirrors.
#include "platform/render/frame/draw_list.h"

#include <algorithm>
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

float DrawList::Look::FogAt(float distance) const {
  if (fogEnd <= fogStart) return 0;
  const float t = std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);  // smoothstep, as the shader has it
}

void DrawList::Clear() {
  hasCamera = false;
  // What this frame drew is reused by the next one, so a steady frame allocates nothing; spares
  // beyond what this frame drew are dropped, so a look no longer drawn is not kept.
  // In reverse, so the next frame's first batch and label take this frame's first ones' storage.
  const size_t drawn = batches.size();
  for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
    b->instances.clear();
    spareBatches_.push_back(std::move(*b));
  }
  batches.clear();
  if (spareBatches_.size() > drawn) {
    spareBatches_.erase(
        spareBatches_.begin(),
        spareBatches_.begin() + static_cast<std::ptrdiff_t>(spareBatches_.size() - drawn));
  }
  for (auto l = labels.rbegin(); l != labels.rend(); ++l) spareTexts_.push_back(std::move(l->text));
  if (spareTexts_.size() > labels.size()) {
    spareTexts_.erase(
        spareTexts_.begin(),
        spareTexts_.begin() + static_cast<std::ptrdiff_t>(spareTexts_.size() - labels.size()));
  }
  sprites.clear();
  particles.clear();
  shadows.clear();
  look = {};
  worldLabels.clear();
  interface.clear();
  labels.clear();
  scissors.clear();
  lines.clear();
}

DrawList::MeshBatch& DrawList::AddBatch(const std::string& mesh, PrimitiveMesh::Detail detail,
                                        const std::string& texture) {
  if (spareBatches_.empty()) {
    batches.push_back({mesh, detail, texture, {}});
  } else {
    batches.push_back(std::move(spareBatches_.back()));
    spareBatches_.pop_back();
    MeshBatch& b = batches.back();
    b.mesh = mesh;
    b.detail = detail;
    b.texture = texture;
  }
  return batches.back();
}

DrawList::Label& DrawList::AddLabel(const std::string& text, int pixelSize, float unitsPerPixel) {
  std::string kept;
  if (!spareTexts_.empty()) {
    kept = std::move(spareTexts_.back());
    spareTexts_.pop_back();
  }
  kept.assign(text);
  labels.push_back({std::move(kept), pixelSize, unitsPerPixel});
  return labels.back();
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

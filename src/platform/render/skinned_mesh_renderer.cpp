// Blend-shape weights and their fields.
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {

// Keeps a fixed array of weights that starts at zero. The setter and Describe both clamp to 0–100
// and keep non-finite values out, so the getter can return what is stored without checking it.
float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= kMaxBlendShapes) return 0.0f;
  return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // Finiteness is tested before the clamp because std::clamp lets NaN through: every comparison
  // with it is false.
  if (index < 0 || index >= kMaxBlendShapes || !std::isfinite(weight)) {
    Log::Warning("SkinnedMeshRenderer on '" + object().name() + "': blend shape " +
                 std::to_string(index) + " cannot take that weight; it is kept");
    return;
  }
  weights_[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::Describe(Fields& f) {
  MeshRenderer::Describe(f);
  // Authored as a list; entries past kMaxBlendShapes are dropped, values kept within 0–100.
  std::vector<float> list(weights_.begin(), weights_.end());
  f.Field("blendShapeWeights", list);
  for (size_t i = 0; i < weights_.size(); ++i) {
    // A list shorter than the array zeroes the rest: {150, 20} becomes 100, 20, then zeros.
    const float w = i < list.size() ? list[i] : 0.0f;
    weights_[i] = std::isfinite(w) ? std::clamp(w, 0.0f, 100.0f) : 0.0f;
  }
}

}  // namespace platform

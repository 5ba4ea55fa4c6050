// SkinnedMeshRenderer: a mesh renderer with blend-shape weights, each 0–100. The drawer draws it
// as the mesh it names; blend shape 0 is drawn as a fill: weight w shows the lower w % of the
// mesh's height in the main colour and the rest darkened (the punch meter's display: 0 empty,
// 100 full). Other shapes are kept for game code and not drawn.
#pragma once

#include <array>

#include "platform/render/mesh_renderer.h"

namespace platform {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static constexpr int kMaxBlendShapes = 8;

  /// Weight of shape `index`, 0 for an index outside [0, kMaxBlendShapes).
  float GetBlendShapeWeight(int index) const;
  /// Sets shape `index` to `weight`, kept within 0–100; a bad index or a weight that is not a
  /// number is a warning and changes nothing.
  void SetBlendShapeWeight(int index, float weight);

  void Describe(Fields& fields) override;

 private:
  std::array<float, kMaxBlendShapes> weights_{};
};

}  // namespace platform

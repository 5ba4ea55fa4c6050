// MeshRenderer: draws one of the primitive meshes (cube, sphere, capsule, cylinder, plane, quad,
// and the character parts head, torso, limb, glove) with its materials, at its Transform.
#pragma once

#include <string_view>

#include "platform/core/asset_ref.h"
#include "platform/render/renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
 public:
  const MeshRef& mesh() const { return mesh_; }
  void SetMesh(MeshRef m) { mesh_ = std::move(m); }

  /// True for the names of the meshes the project makes (see PrimitiveMesh).
  static bool IsPrimitive(std::string_view name);

  void Describe(Fields& fields) override;

 private:
  MeshRef mesh_{"cube"};
};

}  // namespace platform

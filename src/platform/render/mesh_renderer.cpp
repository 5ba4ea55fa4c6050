// MeshRenderer's fields and the names of the primitive meshes.
#include "platform/render/mesh_renderer.h"

#include <array>

#include "platform/core/fields.h"

namespace platform {

bool MeshRenderer::IsPrimitive(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kNames{
      "cube", "sphere", "capsule", "cylinder", "plane", "quad", "head", "torso", "limb", "glove"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

void MeshRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Field("mesh", mesh_);
}

}  // namespace platform

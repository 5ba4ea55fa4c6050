// Renderer: base of everything drawn in the world (mesh and sprite renderers): the enable flag
// (Component's) and the list of materials it owns. Data only; the drawer reads it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace platform {

class Renderer : public Component {
 public:
  using MaterialPtr = std::shared_ptr<Material>;

  /// This renderer's own materials, in order. A pointer stays valid after the renderer goes.
  const std::vector<MaterialPtr>& materials() const { return materials_; }
  size_t materialCount() const { return materials_.size(); }
  /// The first material, made (white) when the list is empty.
  Material& material();
  /// Replaces the list with copies of `list`.
  void SetMaterials(const std::vector<Material>& list);
  void AddMaterial(const Material& m) { materials_.push_back(std::make_shared<Material>(m)); }

  void Describe(Fields& fields) override;

 protected:
  Renderer() = default;

 private:
  std::vector<MaterialPtr> materials_;
};

}  // namespace platform

// Renderer's material list. The list is visited as an array of Material records, so level files
// author materials inline and a copied object gets its own copies.
#include "platform/render/renderer.h"

#include "platform/core/fields.h"

namespace platform {
namespace {

class MaterialListAccess final : public ArrayAccess {
 public:
  explicit MaterialListAccess(std::vector<Renderer::MaterialPtr>& list) : list_(list) {}
  size_t size() const override { return list_.size(); }
  void resize(size_t n) override {
    size_t old = list_.size();
    list_.resize(n);
    for (size_t i = old; i < n; ++i) list_[i] = std::make_shared<Material>();
  }
  void VisitElement(Fields& f, size_t i, std::string_view name) override {
    f.Field(name, *list_[i]);
  }

 private:
  std::vector<Renderer::MaterialPtr>& list_;
};

}  // namespace

void Material::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("mainTexture", mainTexture);
  f.Field("mainTextureScale", mainTextureScale);
  f.Field("mainTextureOffset", mainTextureOffset);
}

Material& Renderer::material() {
  if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
  return *materials_.front();
}

void Renderer::SetMaterials(const std::vector<Material>& list) {
  materials_.clear();
  for (const Material& m : list) materials_.push_back(std::make_shared<Material>(m));
}

void Renderer::Describe(Fields& f) {
  Component::Describe(f);
  MaterialListAccess access(materials_);
  f.Array("materials", access);
}

}  // namespace platform

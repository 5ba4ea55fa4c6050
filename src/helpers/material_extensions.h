// MaterialExtensions: set or blend the main colour of a list of materials, and gather every
// material of a list of renderers (the player's damage flash).
#pragma once

#include <optional>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"

namespace Velka::Helpers {

class MaterialExtensions {
 public:
  using Materials = std::vector<platform::Renderer::MaterialPtr>;

  /// index −1: every material's main colour := c; otherwise only materials[index]
  /// (std::out_of_range past the end).
  static void ChangeColor(const Materials& materials, platform::Color c, int index = -1);
  /// Main colour := from + (endColor − from)·t, t clamped to [0, 1]; from is `fromColor` when
  /// given, else each material's own current colour. index as for ChangeColor.
  static void ColorLerp(const Materials& materials, platform::Color endColor, float t,
                        std::optional<platform::Color> fromColor = std::nullopt, int index = -1);
  /// Every renderer's own materials, renderer by renderer, each in its material order; the list
  /// holds the renderers' Refs or pointers. Empty Refs (destroyed renderers) add nothing.
  template <class List>
  static Materials GetAllMaterials(const List& renderers);

 private:
  static const platform::Renderer* RendererOf(const platform::Renderer* r) { return r; }
  template <class R>
  static const platform::Renderer* RendererOf(const platform::Ref<R>& r) {
    return r.get();
  }
};

template <class List>
MaterialExtensions::Materials MaterialExtensions::GetAllMaterials(const List& renderers) {
  Materials all;
  for (const auto& entry : renderers) {
    const platform::Renderer* r = RendererOf(entry);
    if (r) all.insert(all.end(), r->materials().begin(), r->materials().end());
  }
  return all;
}

}  // namespace Velka::Helpers

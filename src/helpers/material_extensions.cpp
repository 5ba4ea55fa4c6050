// MaterialExtensions' colour writes.
#include "helpers/material_extensions.h"

#include <algorithm>
#include <stdexcept>

namespace Velka::Helpers {
namespace {

// Lookup for a single index. An empty entry throws just like an index out of range, so the
// returned reference has a material behind it.
platform::Material& At(const MaterialExtensions::Materials& materials, int index) {
  if (index < 0 || static_cast<size_t>(index) >= materials.size() ||
      !materials[static_cast<size_t>(index)]) {
    throw std::out_of_range("MaterialExtensions: material index outside the list");
  }
  return *materials[static_cast<size_t>(index)];
}

}  // namespace

void MaterialExtensions::ChangeColor(const Materials& materials, platform::Color c, int index) {
  if (index != -1) {
    At(materials, index).color = c;
    return;
  }
  for (const auto& m : materials) {
    // Unlike the single-index path, the whole-list path skips empty entries.
    if (m) m->color = c;
  }
}

void MaterialExtensions::ColorLerp(const Materials& materials, platform::Color endColor, float t,
                                   std::optional<platform::Color> fromColor, int index) {
  // LerpUnclamped would run past endColor for t above 1, so t is limited first.
  t = std::clamp(t, 0.0f, 1.0f);
  auto blend = [&](platform::Material& m) {
    // Without fromColor, repeated calls build on each other: a channel at 0 blended towards 1 with
    // t 0.5 becomes 0.5, then 0.75.
    platform::Color from = fromColor.value_or(m.color);
    m.color = platform::Color::LerpUnclamped(from, endColor, t);
  };
  if (index != -1) {
    blend(At(materials, index));
    return;
  }
  for (const auto& m : materials) {
    if (m) blend(*m);
  }
}

}  // namespace Velka::Helpers

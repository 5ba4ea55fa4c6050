// The names of the 32 physics layers, read from assets/data/layers.json
// ({"layers": {"Default": 0, "player": 8, ...}}). Files author an object's layer by name or
// number and a LayerMask by a list of names or an int; game code asks for numbers and masks by
// name. Owned by the AssetCatalogue; reached through Engine::assets().layers().
#pragma once

#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/layer_mask.h"

namespace platform {

struct JsonPlace;

class LayerNames {
 public:
  static constexpr int kLayerCount = 32;

  /// Only "Default" (layer 0) is named.
  LayerNames();
  /// The names of a layers file; throws LoadError at the bad entry of `label`.
  static LayerNames FromJson(const nlohmann::json& document, const std::string& label);

  /// The layer called `name`, or -1.
  int NameToLayer(std::string_view name) const;
  /// The name of `layer`, or "" when it has none (or is not 0–31).
  const std::string& LayerToName(int layer) const;
  /// The mask of the named layers; throws std::invalid_argument for a name no layer has.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

  /// An authored layer: a name or a whole number 0–31; else a LoadError at `place`.
  int ReadLayer(const nlohmann::json& value, const JsonPlace& place) const;
  /// An authored mask: a list of layer names (or numbers), or the int of its bits.
  LayerMask ReadMask(const nlohmann::json& value, const JsonPlace& place) const;

 private:
  std::string Known() const;
  std::array<std::string, kLayerCount> names_;
};

}  // namespace platform

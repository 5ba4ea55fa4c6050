// Data assets: the authored tables under assets/data/ (stat table, card catalogue, sound table,
// message styles), each loaded once by name and kept for the rest of the game.
// A file assets/data/<name>.json is a JSON object of the asset type's fields, as its Describe
// names them (the type comes from the field or Get<T> that asks for it). A data asset may name
// other data assets by name, but no scene objects.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"

namespace platform {

class AssetCatalogue;

class DataAssets {
 public:
  /// Asset names in tables resolve through `catalogue`; without one they are kept unchecked.
  explicit DataAssets(std::filesystem::path dataDir, AssetCatalogue* catalogue = nullptr);

  /// The asset assets/data/<name>.json read as T (loaded on first use); throws LoadError.
  template <class T>
  T& Get(std::string_view name);
  /// Untyped form used by reflection; throws LoadError when the file is bad or of another type.
  DataAsset& Get(std::string_view name, const DataTarget& target);
  /// Registers an asset made by code (tests) under `name`.
  void Put(std::string_view name, std::unique_ptr<DataAsset> asset);

 private:
  std::filesystem::path dataDir_;
  AssetCatalogue* catalogue_;
  std::unordered_map<std::string, std::unique_ptr<DataAsset>> assets_;
  std::vector<std::string> loading_;  // names being loaded now, to refuse a cycle
};

template <class T>
T& DataAssets::Get(std::string_view name) {
  static const DataTarget target{
      typeid(T).name(), [](const DataAsset* a) { return dynamic_cast<const T*>(a) != nullptr; },
      []() -> DataAsset* { return new T(); }};
  return static_cast<T&>(Get(name, target));
}

}  // namespace platform

// Loading data assets from assets/data/<name>.json on first use and keeping them. A bad file is a
// LoadError and leaves nothing cached, so a later request reports it again.
#include "platform/core/data_assets.h"

#include <algorithm>

#include "platform/core/asset_files.h"
#include "platform/core/json_field_reader.h"
#include "platform/core/load_error.h"

namespace platform {

DataAssets::DataAssets(std::filesystem::path dataDir, AssetCatalogue* catalogue)
    : dataDir_(std::move(dataDir)), catalogue_(catalogue) {}

DataAsset& DataAssets::Get(std::string_view name, const DataTarget& target) {
  const std::string key(name);
  // For a folder assets/data and the name "cards" the label is "data/cards.json", the form that
  // errors show.
  const std::string label = dataDir_.filename().string() + "/" + key + ".json";
  const std::string wanted = JsonFieldReader::ReadableTypeName(target.typeName);

  if (auto it = assets_.find(key); it != assets_.end()) {
    // Get<T> casts the result with static_cast, so a cached asset of another type has to be
    // refused here.
    if (!target.accepts(it->second.get())) {
      const DataAsset& loaded = *it->second;
      throw LoadError(label, "",
                      "a data asset of type " + wanted + "; it was loaded as " +
                          JsonFieldReader::ReadableTypeName(typeid(loaded).name()));
    }
    return *it->second;
  }
  // A name still in loading_ means this call came from inside that asset's own load. If "a" asks
  // for "b" and "b" asks for "a", the message shows "a" -> "b" -> "a".
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    std::string chain;
    for (const auto& n : loading_) chain += "\"" + n + "\" -> ";
    throw LoadError(
        label, "", "a data asset that does not lead back to itself (" + chain + "\"" + key + "\")");
  }

  const std::filesystem::path path = AssetFiles::Resolve(dataDir_, key + ".json", label, "");
  nlohmann::json document = AssetFiles::ReadJson(path, label);
  if (!document.is_object()) {
    throw LoadError(
        label, "",
        "an object of the fields of " + wanted + ", not " + JsonFieldReader::Shown(document));
  }

  std::unique_ptr<DataAsset> asset(target.make());
  // Listed before Describe, which may lead back into Get, and popped on success and failure alike,
  // so a failed load is not taken for a cycle later.
  loading_.push_back(key);
  try {
    JsonFieldReader::PlainSink sink(this, catalogue_);
    JsonFieldReader reader({{&document, {label, "", 0}}}, sink, wanted);
    asset->Describe(reader);
    reader.CheckUnknown();
    asset->OnLoaded(label);
  } catch (...) {
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  asset->assetName_ = key;
  // Taken before the move: the map takes over the pointer, while the object stays where it is.
  DataAsset& ref = *asset;
  assets_[key] = std::move(asset);
  return ref;
}

// `asset` must not be null. An asset already held under this name is destroyed, which ends any
// reference Get returned to it.
void DataAssets::Put(std::string_view name, std::unique_ptr<DataAsset> asset) {
  asset->assetName_ = std::string(name);
  assets_[std::string(name)] = std::move(asset);
}

}  // namespace platform

// References to assets by name: sprites, sound clips, fonts, materials and meshes (made by the
// project at start-up), prefabs (assets/prefabs/), all resolved once by the AssetCatalogue, and
// data assets (tables under assets/data/, loaded once and kept across levels).
#pragma once

#include <string>
#include <utility>

namespace platform {

enum class AssetKind { Sprite, Clip, Font, Material, Mesh, Prefab };
inline constexpr int kAssetKindCount = 6;

/// Untyped part of an asset reference, read and written by reflection.
struct AssetRefBase {
  std::string name;  // what the file says; empty is "none"
  /// The catalogue's handle for `name` (AssetCatalogue::Find), -1 for none or not yet resolved.
  int handle = -1;
};

/// A named asset of a kind, resolved to its catalogue handle when loaded; an empty name is "none".
template <AssetKind K>
struct AssetName : AssetRefBase {
  AssetName() = default;
  explicit AssetName(std::string n) : AssetRefBase{std::move(n), -1} {}
  explicit AssetName(const char* n) : AssetName(std::string(n)) {}
  bool empty() const { return name.empty(); }
  bool operator==(const AssetName& o) const { return name == o.name; }
};
using SpriteRef = AssetName<AssetKind::Sprite>;
using ClipRef = AssetName<AssetKind::Clip>;
using FontRef = AssetName<AssetKind::Font>;
using MaterialRef = AssetName<AssetKind::Material>;
using MeshRef = AssetName<AssetKind::Mesh>;
/// A prefab under assets/prefabs/; SceneLoader::Instantiate(ref) makes one from the cached form.
using PrefabRef = AssetName<AssetKind::Prefab>;

class Fields;

/// Base of every data asset type (stat table, card catalogue, sound table, message styles).
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  virtual void Describe(Fields& fields) = 0;
  /// Runs once after the fields are read from `file`; throw LoadError to refuse the table.
  virtual void OnLoaded(const std::string& file) { (void)file; }
  const std::string& assetName() const { return assetName_; }

 private:
  friend class DataAssets;
  std::string assetName_;
};

/// Untyped part of a DataRef, read and written by reflection.
struct DataRefBase {
  std::string assetName;       // "stats" names assets/data/stats.json
  DataAsset* asset = nullptr;  // data assets outlive every level
};

/// What a data-asset field may hold.
struct DataTarget {
  std::string_view typeName;
  bool (*accepts)(const DataAsset* a);
  DataAsset* (*make)();  // a new, empty asset of the field's type (caller owns it)
};

/// A data asset referenced by name from a scene or another asset; resolved when loaded.
template <class T>
class DataRef : public DataRefBase {
 public:
  DataRef() = default;
  T* get() const { return static_cast<T*>(asset); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return asset != nullptr; }
};

}  // namespace platform

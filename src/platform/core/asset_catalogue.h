// The engine's table of named assets: sprites, sound clips, fonts, materials, meshes and
// prefabs, each name resolved once to a typed handle (an index that stays valid for the life of
// the engine). One per Engine (Engine::assets()); the loaders resolve every asset field through it.
//
// Who declares what: the six primitive meshes (cube, sphere, capsule, cylinder, plane, quad) are
// declared here; sprites, clips, fonts and materials are declared by whatever makes them (the
// renderer's atlas, the sound synthesiser) before a level loads. Tests and headless runs with no
// renderer or audio declare the names their files use themselves:
//   engine.assets().Declare(AssetKind::Sprite, "stat_rate");
// Prefabs need no declaring: a prefab name is a file assets/prefabs/<name>.json, read and parsed
// the first time it is named and kept, so instancing it again reads no file. The layer names of
// assets/data/layers.json are read on first use (without the file only "Default" is named).
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/layer_names.h"

namespace platform {

class AssetCatalogue {
 public:
  /// `assetsRoot` holds prefabs/ and data/.
  explicit AssetCatalogue(std::filesystem::path assetsRoot);

  /// Makes `name` known as an asset of `kind` (again is fine); returns its handle.
  int Declare(AssetKind kind, std::string_view name);
  /// The handle of a declared name, or -1. Prefabs count only once they have been resolved.
  int Find(AssetKind kind, std::string_view name) const;
  /// The name behind a handle ("" for -1 or a handle of no name).
  const std::string& NameOf(AssetKind kind, int handle) const;

  /// The handle of `name` as a file names it at `file`/`pointer`; a LoadError there when no
  /// asset of that kind has the name (for prefabs: no readable, parsable file).
  int Resolve(AssetKind kind, const std::string& name, const std::string& file,
              const std::string& pointer);
  /// The parsed document of a resolved prefab; valid while the catalogue lives.
  const nlohmann::json& PrefabDocument(int handle) const;
  /// Whether the prefab has been checked whole once (types, fields, references, assets).
  bool PrefabChecked(int handle) const;
  void SetPrefabChecked(int handle, bool checked);

  /// The layer names; throws LoadError the first time when layers.json is bad.
  const LayerNames& layers();

  static const char* KindName(AssetKind kind);

 private:
  struct Table {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> handles;
  };
  struct Prefab {
    std::unique_ptr<nlohmann::json> document;
    bool checked = false;
  };
  Table& TableOf(AssetKind kind) { return tables_[static_cast<size_t>(kind)]; }
  const Table& TableOf(AssetKind kind) const { return tables_[static_cast<size_t>(kind)]; }
  int ResolvePrefab(const std::string& name, const std::string& file, const std::string& pointer);

  std::filesystem::path assetsRoot_;
  std::array<Table, kAssetKindCount> tables_;
  std::vector<Prefab> prefabs_;  // by prefab handle
  std::optional<LayerNames> layers_;
};

}  // namespace platform

// Names to handles, and the prefab documents read once. A name that fails to resolve leaves
// nothing behind, so the next file that names it is told again.
#include "platform/core/asset_catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/asset_files.h"
#include "platform/core/load_error.h"

namespace platform {

namespace fs = std::filesystem;

// Built-in meshes go through the same Declare as later names, so the list order fixes their
// handles: "cube" gets 0, "glove" gets 9, and the next new mesh name gets 10.
AssetCatalogue::AssetCatalogue(fs::path assetsRoot) : assetsRoot_(std::move(assetsRoot)) {
  for (const char* mesh :
       {"cube", "sphere", "capsule", "cylinder", "plane", "quad", "head", "torso", "limb", "glove"})
    Declare(AssetKind::Mesh, mesh);
}

const char* AssetCatalogue::KindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Clip:
      return "sound clip";
    case AssetKind::Font:
      return "font";
    case AssetKind::Material:
      return "material";
    case AssetKind::Mesh:
      return "mesh";
    case AssetKind::Prefab:
      return "prefab";
  }
  return "asset";
}

// A handle is the name's index in its kind's table, so equal numbers of different kinds are
// unrelated. Names are only ever appended, which keeps old handles valid; a repeated name returns
// its first handle.
int AssetCatalogue::Declare(AssetKind kind, std::string_view name) {
  Table& t = TableOf(kind);
  const std::string key(name);
  if (auto it = t.handles.find(key); it != t.handles.end()) return it->second;
  const int handle = static_cast<int>(t.names.size());
  t.names.push_back(key);
  t.handles.emplace(key, handle);
  // Prefab slots grow in step with the prefab names, so one handle indexes both.
  if (kind == AssetKind::Prefab) prefabs_.emplace_back();
  return handle;
}

int AssetCatalogue::Find(AssetKind kind, std::string_view name) const {
  const Table& t = TableOf(kind);
  auto it = t.handles.find(std::string(name));
  return it == t.handles.end() ? -1 : it->second;
}

const std::string& AssetCatalogue::NameOf(AssetKind kind, int handle) const {
  // Static, so the returned reference outlives the call.
  static const std::string kNone;
  const Table& t = TableOf(kind);
  if (handle < 0 || handle >= static_cast<int>(t.names.size())) return kNone;
  return t.names[static_cast<size_t>(handle)];
}

int AssetCatalogue::Resolve(AssetKind kind, const std::string& name, const std::string& file,
                            const std::string& pointer) {
  if (kind == AssetKind::Prefab) {
    // A declared prefab is read the first time a file names it.
    const int handle = Find(kind, name);
    // A prefab declared by name alone has a handle but no document; it goes on to be loaded and
    // keeps that handle.
    if (handle >= 0 && prefabs_[static_cast<size_t>(handle)].document) return handle;
    return ResolvePrefab(name, file, pointer);
  }
  if (int handle = Find(kind, name); handle >= 0) return handle;
  const Table& t = TableOf(kind);
  // Sorted as a copy, because the order of t.names defines the handles.
  std::vector<std::string> known = t.names;
  std::sort(known.begin(), known.end());
  std::string list;
  // Caps the message at twelve names: with 13 declared, the first 12 in order appear, then ",
  // ...".
  for (size_t i = 0; i < known.size() && i < 12; ++i) list += (i ? ", " : "") + known[i];
  if (known.size() > 12) list += ", ...";
  throw LoadError(file, pointer,
                  std::string("the name of a ") + KindName(kind) + " (" +
                      (known.empty() ? "none are declared" : "declared: " + list) + "), not \"" +
                      name + "\"");
}

int AssetCatalogue::ResolvePrefab(const std::string& name, const std::string& file,
                                  const std::string& pointer) {
  // Without this check an empty name would become the path ".json".
  if (name.empty()) throw LoadError(file, pointer, "a prefab name, not \"\"");
  const fs::path path = AssetFiles::Resolve(assetsRoot_ / "prefabs", name + ".json", file, pointer);
  std::error_code ec;
  // With the error code, a failed file query counts as no file and is reported as a LoadError at
  // the place that named it.
  if (!fs::is_regular_file(path, ec)) {
    throw LoadError(file, pointer,
                    "the name of a prefab in assets/prefabs/, not \"" + name + "\" (no file " +
                        path.string() + ")");
  }
  // Parsing comes before Declare because it can throw; a bad file then adds neither a handle nor
  // an empty slot.
  auto document =
      std::make_unique<nlohmann::json>(AssetFiles::ReadJson(path, "prefabs/" + name + ".json"));
  const int handle = Declare(AssetKind::Prefab, name);
  prefabs_[static_cast<size_t>(handle)].document = std::move(document);
  return handle;
}

const nlohmann::json& AssetCatalogue::PrefabDocument(int handle) const {
  // Handle -1 converts to a huge index, so at() throws std::out_of_range. The document is held by
  // pointer, so the returned reference survives growth of prefabs_.
  const Prefab& p = prefabs_.at(static_cast<size_t>(handle));
  if (!p.document) throw std::logic_error("AssetCatalogue: prefab handle not resolved");
  return *p.document;
}

bool AssetCatalogue::PrefabChecked(int handle) const {
  return prefabs_.at(static_cast<size_t>(handle)).checked;
}

void AssetCatalogue::SetPrefabChecked(int handle, bool checked) {
  prefabs_.at(static_cast<size_t>(handle)).checked = checked;
}

// A missing file is remembered as default names and not looked for again. If reading throws,
// layers_ stays empty and the next call tries again.
const LayerNames& AssetCatalogue::layers() {
  if (layers_) return *layers_;
  const std::string label = "data/layers.json";
  const fs::path path = assetsRoot_ / label;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    layers_.emplace();
  } else {
    layers_ = LayerNames::FromJson(AssetFiles::ReadJson(path, label), label);
  }
  return *layers_;
}

}  // namespace platform

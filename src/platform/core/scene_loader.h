// Builds scene objects from JSON scene and prefab files.
//
// A scene file: {"objects": [ object... ]}. An object:
//   {"id": "player", "name": "Player", "active": true, "layer": "player", "keep": false,
//    "position": [x,y,z], "rotation": [x,y,z,w] or "euler": [x,y,z], "scale": [x,y,z],
//    "components": [{"type": "PlayerBehaviour", "enabled": true, "fields": {...}}],
//    "children": [ object... ]}
// Every key is optional; an object without a name is named by its id. Unknown keys are errors.
// "layer" is a name from assets/data/layers.json or a number 0–31. Asset fields (sprites, clips,
// fonts, materials, meshes, prefabs) name assets the AssetCatalogue knows; a prefab field names a
// file under assets/prefabs/, checked whole the first time it is named.
// A prefab file (assets/prefabs/<name>.json) holds one object (or another prefab instance).
// A prefab instance: {"prefab": "coin", "id": "...", name, active, layer, keep, transform keys,
//    "overrides": {"Child/Path@ComponentType": {"field": value}, "Child/Path": {settings}},
//    "components": [...], "children": [...]}  (the last two are added to the instance's root).
// An empty path is the prefab's root ("@Coin"); settings are name, active, layer and the
// transform keys. Field overrides replace a field's value, except records, which merge field by
// field; the outermost override wins over the nested prefab's own.
// References: "#id", "#id/Child/Path" (an object below the one with that id) and
// "#id@ComponentType" (also "#id/Child/Path@ComponentType"), or null. For a component field,
// "#id" alone gives the object's first component of the field's type. Inside a prefab, ids are
// the prefab's own, one set per instance; references written in overrides resolve in the file
// that writes them. Paths (in references and override keys) name objects as the writing file
// knows them, so an instance that renames a prefab's child breaks none of the prefab's paths. An
// authored event: [{"target": ref, "method": "Name", "args": [...]}]; a target "#id" without a type
// calls SceneObject's method (SetActive) or the first component that lists the method. Field
// values: see JsonFieldReader. Paths resolve inside assets/. Loading is all or nothing: a file is
// read, parsed and checked whole into a Plan (every type, field, reference, event, asset name and
// prefab) before anything is made, so a bad level is refused before the current one unloads. On
// any error a LoadError names file, JSON pointer and expectation, and nothing of the file is left
// in the scene (no OnCreate ran). Prefab files are read once per engine and kept (parsed) in the
// catalogue: instancing a prefab during play reads no file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"

namespace platform {

class Scene;
class SceneObject;

class SceneLoader {
  class Load;

 public:
  /// A file read, parsed and checked whole, not yet made; build it once with Build.
  class Plan {
   public:
    Plan(Plan&&) noexcept;
    Plan& operator=(Plan&&) noexcept;
    ~Plan();

   private:
    friend class SceneLoader;
    explicit Plan(std::unique_ptr<Load> load);
    std::unique_ptr<Load> load_;
  };

  explicit SceneLoader(Scene& scene);

  /// Reads and checks a scene file (a path relative to assets/, e.g. "scenes/level1.json");
  /// throws LoadError. Nothing in the scene changes.
  Plan PlanScene(const std::string& relativePath);
  /// Same, from JSON text already in memory; `fileName` is used in error messages.
  Plan PlanSceneText(const std::string& text, const std::string& fileName);
  /// Makes a checked plan and runs OnCreate for everything in it once all of it exists. Returns
  /// the new root objects.
  std::vector<SceneObject*> Build(Plan& plan);

  /// PlanScene then Build.
  std::vector<SceneObject*> LoadScene(const std::string& relativePath);
  std::vector<SceneObject*> LoadSceneText(const std::string& text, const std::string& fileName);
  /// Instantiates the prefab assets/prefabs/<name>.json as a new root object; the file is read
  /// and checked the first time only.
  SceneObject& LoadPrefab(const std::string& name);
  /// Same, for a prefab field.
  SceneObject& Instantiate(const PrefabRef& prefab);

 private:
  Scene& scene_;
};

}  // namespace platform

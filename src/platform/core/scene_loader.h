// Builds scene objects from JSON scene and prefab files.
//
// A scene file: {"objects": [ object... ]}. An object:
//   {"id": "player", "name": "Player", "active": true, "layer": 8, "keep": false,
//    "position": [x,y,z], "rotation": [x,y,z,w] or "euler": [x,y,z], "scale": [x,y,z],
//    "components": [{"type": "PlayerBehaviour", "enabled": true, "fields": {...}}],
//    "children": [ object... ]}
// or a prefab instance: {"prefab": "coin", "id": "...", "name": ..., transform keys...,
//    "overrides": {"Child/Path@ComponentType": {"field": value}}}.
// References: "#id", "#id/Child/Path" (an object below the one with that id) and
// "#id@ComponentType"; inside a prefab, ids are the prefab's own. Paths resolve inside assets/.
// Loading is all or nothing: on any error a LoadError names file, JSON pointer and expectation,
// and nothing of the file is left in the scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Scene;
class SceneObject;

class SceneLoader {
 public:
  explicit SceneLoader(Scene& scene);

  /// Loads a scene file (a path relative to assets/, e.g. "scenes/level1.json") and runs OnCreate
  /// for everything in it once all of it exists. Returns the new root objects.
  std::vector<SceneObject*> LoadScene(const std::string& relativePath);
  /// Same, from JSON text already in memory; `fileName` is used in error messages.
  std::vector<SceneObject*> LoadSceneText(const std::string& text, const std::string& fileName);
  /// Instantiates the prefab assets/prefabs/<name>.json as a new root object.
  SceneObject& LoadPrefab(const std::string& name);

 private:
  Scene& scene_;
};

}  // namespace platform

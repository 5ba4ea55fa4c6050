// Debug dump of a live scene (or one object tree) back to the JSON form of scene files, through
// the same Describe that loading uses. Drawing-only components are left out: they are no state.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class Scene;
class SceneObject;

class SceneDump {
 public:
  /// Every live root object and its tree.
  static nlohmann::ordered_json Dump(const Scene& scene);
  static nlohmann::ordered_json Dump(const SceneObject& object);
};

}  // namespace platform

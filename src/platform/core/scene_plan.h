// What SceneLoader makes of a file before anything exists in the scene: the planned object tree
// with its components, the id scopes of each file, and the references and events that wait for
// their targets; plus the error and key checks every planning pass shares. Private to the
// loader's sources.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/authored_event.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/json_field_reader.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace platform {

class SceneObject;

namespace scene_plan {

struct ComponentPlan {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<JsonSource> sources;     // own fields, then overrides from outside in
  std::unique_ptr<Component> scratch;  // what the check reads into, and asks for its type
  Component* made = nullptr;
};

// The settings of an object, read by the same reader as component fields.
struct ObjectSettings {
  std::string name;
  bool active = true;
  int32_t layer = 0;
  bool keep = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
  void Describe(Fields& f) {
    f.Field("name", name);
    f.Field("active", active);
    f.Field("keep", keep);
    f.Field("position", position);
    f.Field("rotation", rotation);
    f.Field("euler", euler);
    f.Field("scale", scale);
  }
};

struct ObjectPlan {
  JsonPlace place;
  ObjectSettings settings;
  std::vector<ComponentPlan> components;
  std::vector<std::unique_ptr<ObjectPlan>> children;
  SceneObject* made = nullptr;
  // The name each enclosing prefab file knew this object by: its paths keep working when an
  // instance renames the object.
  std::vector<std::pair<int, std::string>> namesInFiles;
};

/// What a reference names in the plan; the object or component once made.
struct PlanTarget {
  enum class Kind { Object, Transform, Component } kind = Kind::Object;
  ObjectPlan* object = nullptr;
  size_t component = 0;
};

struct Scope {
  std::unordered_map<std::string, ObjectPlan*> ids;
};

struct ParsedRef {
  std::string id, path, type;
};

struct PendingRef {
  RefBase* ref;
  const RefTarget* target;
  const nlohmann::json* value;
  JsonPlace place;
};

struct PendingEvent {
  AuthoredEvent* event;
  const nlohmann::json* value;
  JsonPlace place;
};

[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected);
[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected,
                       const nlohmann::json& value);
std::string Joined(const std::vector<std::string>& names);
/// Fails at the first key of `j` not in `allowed`; `what` names the thing `j` should be.
void CheckKeys(const nlohmann::json& j, const JsonPlace& place,
               const std::vector<std::string>& allowed, const std::string& what);
/// The component a plan stands for: the made one, else a scratch instance of its type.
Component& Instance(ComponentPlan& c);

}  // namespace scene_plan
}  // namespace platform

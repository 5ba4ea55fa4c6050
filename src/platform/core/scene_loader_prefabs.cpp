// Prefab instances in pass 1: a prefab's tree planned from its cached document with ids of its
// own, the instance's settings and overrides laid over it, and paths that name objects by the
// names the writing file knew.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_catalogue.h"
#include "platform/core/scene_loader_load.h"

namespace platform {
using nlohmann::json;
using scene_plan::CheckKeys;
using scene_plan::ComponentPlan;
using scene_plan::Fail;
using scene_plan::Joined;
using scene_plan::ObjectPlan;

namespace {

const std::vector<std::string> kInstanceKeys = {
    "prefab",   "id",    "name",  "active",    "layer",      "keep",    "position",
    "rotation", "euler", "scale", "overrides", "components", "children"};
const std::vector<std::string> kSettingKeys = {"name",     "active", "layer", "position",
                                               "rotation", "euler",  "scale"};

// A path looked up by the objects' names as they stand now, not as a file knew them.
constexpr int kCurrentNames = -1;

void NoteNames(ObjectPlan& plan, int scope) {
  plan.namesInFiles.emplace_back(scope, plan.settings.name);
  for (auto& child : plan.children) NoteNames(*child, scope);
}

/// The object's name as the file of `scope` wrote it (its current name when that file did
/// not make it).
const std::string& NameIn(const ObjectPlan& plan, int scope) {
  for (const auto& [s, name] : plan.namesInFiles) {
    if (s == scope) return name;
  }
  return plan.settings.name;
}

}  // namespace

std::unique_ptr<ObjectPlan> SceneLoader::Load::BuildInstance(const json& j, const JsonPlace& place,
                                                             int depth) {
  CheckKeys(j, place, kInstanceKeys, "a prefab instance");
  const json& prefab = j["prefab"];
  JsonPlace prefabPlace = place.Child("prefab");
  if (!prefab.is_string()) Fail(prefabPlace, "a prefab name", prefab);
  auto plan = BuildPrefab(prefab.get<std::string>(), prefabPlace, depth + 1);
  ReadSettings(j, place, *plan);  // the instance's own settings over the prefab's
  RegisterId(j, place, *plan);
  if (auto it = j.find("overrides"); it != j.end()) {
    ApplyOverrides(*it, place.Child("overrides"), *plan, prefab.get<std::string>());
  }
  AddComponents(j, place, *plan);
  AddChildren(j, place, *plan, depth);
  return plan;
}

std::unique_ptr<ObjectPlan> SceneLoader::Load::BuildPrefab(const std::string& name,
                                                           const JsonPlace& at, int depth) {
  if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
    std::string chain;
    for (const auto& p : prefabStack_) chain += "\"" + p + "\" -> ";
    Fail(at, "a prefab that does not contain itself (" + chain + "\"" + name + "\")");
  }
  const json& document = PrefabDocument(name, at);
  prefabStack_.push_back(name);
  const int scope = NewScope();
  auto plan = BuildEntry(document, {"prefabs/" + name + ".json", "", scope}, depth);
  prefabStack_.pop_back();
  NoteNames(*plan, scope);
  return plan;
}

// Read and parsed once per engine, by the catalogue.
const json& SceneLoader::Load::PrefabDocument(const std::string& name, const JsonPlace& at) {
  return assets_.PrefabDocument(assets_.Resolve(AssetKind::Prefab, name, at.file, at.pointer));
}

void SceneLoader::Load::ApplyOverrides(const json& overrides, const JsonPlace& place,
                                       ObjectPlan& root, const std::string& prefab) {
  if (!overrides.is_object()) {
    Fail(place, "an object {\"Child/Path@Type\": {fields}, \"Child/Path\": {settings}}", overrides);
  }
  // Every path first, by the prefab's names: a rename among the overrides moves no other key.
  std::vector<ObjectPlan*> targets;
  for (const auto& [key, value] : overrides.items()) {
    const std::string path = key.substr(0, key.find('@'));
    ObjectPlan* target = FindPlan(root, path, kCurrentNames);
    if (!target) {
      Fail(place.Child(key), "an override of an object of prefab \"" + prefab +
                                 "\"; it has nothing at \"" + path + "\"");
    }
    targets.push_back(target);
  }
  size_t index = 0;
  for (const auto& [key, value] : overrides.items()) {
    JsonPlace at = place.Child(key);
    const size_t atSign = key.find('@');
    ObjectPlan* target = targets[index++];
    if (!value.is_object()) Fail(at, "an object of values", value);
    if (atSign == std::string::npos) {
      CheckKeys(value, at, kSettingKeys, "an object override");
      ReadSettings(value, at, *target);
      continue;
    }
    const std::string type = key.substr(atSign + 1);
    auto c = std::find_if(target->components.begin(), target->components.end(),
                          [&](const ComponentPlan& cs) { return cs.type->name == type; });
    if (c == target->components.end()) {
      std::vector<std::string> names;
      for (const auto& cs : target->components) names.push_back(cs.type->name);
      Fail(at, "an override of a component of \"" + target->settings.name + "\" in prefab \"" +
                   prefab + "\" (it has: " + (names.empty() ? "none" : Joined(names)) +
                   "), not \"" + type + "\"");
    }
    c->sources.push_back({&value, at});
  }
}

ObjectPlan* SceneLoader::Load::FindPlan(ObjectPlan& root, const std::string& path, int scope) {
  ObjectPlan* current = &root;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    if (part.empty()) continue;
    ObjectPlan* next = nullptr;
    for (auto& child : current->children) {
      if (NameIn(*child, scope) == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

}  // namespace platform

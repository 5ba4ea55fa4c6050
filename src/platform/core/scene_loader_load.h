// SceneLoader::Load, one load of a scene or prefab: owns the document, the id scopes, the plan
// and the pending references until it ends. Its passes live in separate sources:
//   scene_loader_planner.cpp     pass 1 for plain objects, pass 2 (the check), the reader's sink
//   scene_loader_prefabs.cpp     prefab instances, their overrides and paths by the files' names
//   scene_loader_references.cpp  references and authored events resolved against the plan
//   scene_loader_builder.cpp     pass 3: the plan made in the scene, all or nothing
// Private to the loader's sources.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/json_field_reader.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_plan.h"

namespace platform {

class AssetCatalogue;
class Transform;

class SceneLoader::Load final : public JsonFieldReader::Sink {
 public:
  explicit Load(Scene& scene);

  /// Plans and checks a scene document (pass 1 and 2).
  void PlanScene(nlohmann::json document, const std::string& file);
  /// Plans a prefab from its cached document; checks it the first time only.
  void PlanPrefab(const std::string& name, bool check);
  /// Pass 3: makes the plan in the scene.
  std::vector<SceneObject*> Build();

  // The sink: references and events wait for pass 3.
  void OnReference(RefBase& ref, const RefTarget& target, const nlohmann::json& value,
                   const JsonPlace& place) override;
  void OnEvent(AuthoredEvent& event, const nlohmann::json& value, const JsonPlace& place) override;
  DataAsset* OnData(const std::string& name, const DataTarget& target,
                    const JsonPlace& place) override;
  int OnAsset(AssetKind kind, const std::string& name, const JsonPlace& place) override;
  const LayerNames& Layers() override;

 private:
  using ObjectPlan = scene_plan::ObjectPlan;

  // scene_loader_planner.cpp
  void Check();
  void CheckFields(ObjectPlan& plan);
  int NewScope();
  std::unique_ptr<ObjectPlan> BuildEntry(const nlohmann::json& j, const JsonPlace& place,
                                         int depth);
  std::unique_ptr<ObjectPlan> BuildObject(const nlohmann::json& j, const JsonPlace& place,
                                          int depth);
  void ReadSettings(const nlohmann::json& j, const JsonPlace& place, ObjectPlan& plan);
  void RegisterId(const nlohmann::json& j, const JsonPlace& place, ObjectPlan& plan);
  void AddComponents(const nlohmann::json& j, const JsonPlace& place, ObjectPlan& plan);
  void AddChildren(const nlohmann::json& j, const JsonPlace& place, ObjectPlan& plan, int depth);

  // scene_loader_prefabs.cpp
  std::unique_ptr<ObjectPlan> BuildInstance(const nlohmann::json& j, const JsonPlace& place,
                                            int depth);
  /// The root of prefab `name` with ids of its own; `at` is the place that named it.
  std::unique_ptr<ObjectPlan> BuildPrefab(const std::string& name, const JsonPlace& at, int depth);
  const nlohmann::json& PrefabDocument(const std::string& name, const JsonPlace& at);
  /// "Child/Path@Type": {fields} adds an override source to that component; "Child/Path":
  /// {settings} changes the object's settings. An empty path is the prefab's root.
  void ApplyOverrides(const nlohmann::json& overrides, const JsonPlace& place, ObjectPlan& root,
                      const std::string& prefab);
  /// The object at a slash-separated path of names below `root`, by the names the file of
  /// `scope` knew.
  static ObjectPlan* FindPlan(ObjectPlan& root, const std::string& path, int scope);

  // scene_loader_references.cpp
  ObjectPlan& FindObject(const scene_plan::ParsedRef& r, const nlohmann::json& value,
                         const JsonPlace& place) const;
  void ResolveRef(const scene_plan::PendingRef& p) const;
  void ResolveEvent(const scene_plan::PendingEvent& p);
  AuthoredCall MakeCall(const nlohmann::json& targetValue, const JsonPlace& targetPlace,
                        const std::string& name, const JsonPlace& methodPlace,
                        const nlohmann::json& call, const JsonPlace& callPlace);
  std::vector<EventArg> Args(const MethodInfo& method, const nlohmann::json& call,
                             const JsonPlace& callPlace);

  // scene_loader_builder.cpp
  std::vector<SceneObject*> Make(std::vector<std::unique_ptr<ObjectPlan>>& plans);
  void Create(ObjectPlan& plan, Transform* parent, std::vector<SceneObject*>& roots);

  Scene& scene_;
  AssetCatalogue& assets_;
  nlohmann::json document_;  // a scene's; prefab documents stay in the catalogue
  std::vector<std::unique_ptr<scene_plan::Scope>> scopes_;
  std::vector<std::unique_ptr<ObjectPlan>> plans_;
  std::vector<std::string> prefabStack_;
  std::vector<scene_plan::PendingRef> refs_;
  std::vector<scene_plan::PendingEvent> events_;
  bool built_ = false;
};

}  // namespace platform

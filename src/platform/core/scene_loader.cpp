// Scene and prefab loading in passes: (1) the object tree is planned from the JSON with every
// prefab expanded and every override applied; (2) the plan is checked whole: each component is
// made outside the scene and its fields read, and every reference and event is resolved against
// the plan, still touching nothing in the scene; (3) objects are made inside a scene batch, the
// checked components attached to them and references set to what was made. Pass 3 of a checked
// plan does not fail on data; if it throws anyway, what it made is destroyed, so a level never
// half-loads. A prefab instanced again after its first check skips pass 2 and reads its fields
// in pass 3.
// Called by Engine::LoadSceneNow and by game code that spawns prefabs.
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/core/asset_catalogue.h"
#include "platform/core/asset_files.h"
#include "platform/core/data_assets.h"
#include "platform/core/engine.h"
#include "platform/core/json_field_reader.h"
#include "platform/core/load_error.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace platform {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Deeper trees than this are a mistake in the data (or a prefab that includes itself).
constexpr int kMaxDepth = 64;

const std::vector<std::string> kObjectKeys = {"id",    "name",       "active",   "layer",
                                              "keep",  "position",   "rotation", "euler",
                                              "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {
    "prefab",   "id",    "name",  "active",    "layer",      "keep",    "position",
    "rotation", "euler", "scale", "overrides", "components", "children"};
const std::vector<std::string> kSettingKeys = {"name",     "active", "layer", "position",
                                               "rotation", "euler",  "scale"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};
const std::vector<std::string> kCallKeys = {"target", "method", "args"};

[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected) {
  throw LoadError(place.file, place.pointer, expected);
}

[[noreturn]] void Fail(const JsonPlace& place, const std::string& expected, const json& value) {
  Fail(place, expected + ", not " + JsonFieldReader::Shown(value));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

void CheckKeys(const json& j, const JsonPlace& place, const std::vector<std::string>& allowed,
               const std::string& what) {
  for (const auto& [key, value] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      Fail(place.Child(key),
           "a key of " + what + " (one of: " + Joined(allowed) + "), not \"" + key + "\"");
    }
  }
}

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
  const json* value;
  JsonPlace place;
};

struct PendingEvent {
  AuthoredEvent* event;
  const json* value;
  JsonPlace place;
};

std::string ComponentNames(const ObjectPlan& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components) names.emplace_back(c.type->name);
  return names.empty() ? "none" : Joined(names);
}

/// The component a plan stands for: the made one, else a scratch instance of its type.
Component& Instance(ComponentPlan& c) {
  if (c.made) return *c.made;
  if (!c.scratch) c.scratch = c.type->make();
  return *c.scratch;
}

}  // namespace

// One load: owns the document, the id scopes, the plan and the pending references until it ends.
class SceneLoader::Load final : public JsonFieldReader::Sink {
 public:
  explicit Load(Scene& scene) : scene_(scene), assets_(scene.engine().assets()) {}

  /// Plans and checks a scene document (pass 1 and 2).
  void PlanScene(json document, const std::string& file) {
    document_ = std::move(document);
    JsonPlace top{file, "", NewScope()};
    if (!document_.is_object()) Fail(top, "a scene: an object {\"objects\": [...]}", document_);
    CheckKeys(document_, top, {"objects"}, "a scene");
    if (auto it = document_.find("objects"); it != document_.end()) {
      JsonPlace at = top.Child("objects");
      if (!it->is_array()) Fail(at, "an array of objects", *it);
      for (size_t i = 0; i < it->size(); ++i)
        plans_.push_back(BuildEntry((*it)[i], at.Child(i), 0));
    }
    Check();
  }

  /// Plans a prefab from its cached document; checks it the first time only.
  void PlanPrefab(const std::string& name, bool check) {
    JsonPlace at{"prefabs/" + name + ".json", "", NewScope()};
    plans_.push_back(BuildPrefab(name, at, 0));
    if (check) Check();
  }

  /// Pass 3: makes the plan in the scene.
  std::vector<SceneObject*> Build() {
    if (built_) throw std::logic_error("SceneLoader: a plan is built once");
    built_ = true;
    return Make(plans_);
  }

  // --- the sink: references and events wait for pass 3 ---
  void OnReference(RefBase& ref, const RefTarget& target, const json& value,
                   const JsonPlace& place) override {
    refs_.push_back({&ref, &target, &value, place});
  }
  void OnEvent(AuthoredEvent& event, const json& value, const JsonPlace& place) override {
    events_.push_back({&event, &value, place});
  }
  DataAsset* OnData(const std::string& name, const DataTarget& target,
                    const JsonPlace& place) override {
    JsonFieldReader::PlainSink data(&scene_.engine().dataAssets());
    return data.OnData(name, target, place);
  }
  int OnAsset(AssetKind kind, const std::string& name, const JsonPlace& place) override {
    const int handle = assets_.Resolve(kind, name, place.file, place.pointer);
    if (kind == AssetKind::Prefab && !assets_.PrefabChecked(handle)) {
      // Marked first: a prefab whose component spawns the same prefab is fine.
      assets_.SetPrefabChecked(handle, true);
      try {
        Load(scene_).PlanPrefab(name, true);
      } catch (...) {
        assets_.SetPrefabChecked(handle, false);
        throw;
      }
    }
    return handle;
  }
  const LayerNames& Layers() override { return assets_.layers(); }

 private:
  /// Pass 2: every component's fields, references and events, against the plan only.
  void Check() {
    for (auto& plan : plans_) CheckFields(*plan);
    // Kept: the checked components are the ones the build attaches, and these resolve again.
    for (const PendingRef& r : refs_) ResolveRef(r);
    for (const PendingEvent& e : events_) ResolveEvent(e);
  }

  void CheckFields(ObjectPlan& plan) {
    for (ComponentPlan& cs : plan.components) {
      Component& scratch = Instance(cs);
      JsonFieldReader reader(cs.sources, *this, cs.type->name);
      scratch.Describe(reader);
      reader.CheckUnknown();
    }
    for (auto& child : plan.children) CheckFields(*child);
  }

  int NewScope() {
    scopes_.push_back(std::make_unique<Scope>());
    return static_cast<int>(scopes_.size() - 1);
  }

  // --- pass 1: the object tree ---

  std::unique_ptr<ObjectPlan> BuildEntry(const json& j, const JsonPlace& place, int depth) {
    if (depth > kMaxDepth)
      Fail(place, "objects and prefabs nested at most " + std::to_string(kMaxDepth) + " deep");
    if (!j.is_object())
      Fail(place, "an object {\"name\": ..., \"components\": [...]} or {\"prefab\": ...}", j);
    return j.contains("prefab") ? BuildInstance(j, place, depth) : BuildObject(j, place, depth);
  }

  std::unique_ptr<ObjectPlan> BuildObject(const json& j, const JsonPlace& place, int depth) {
    CheckKeys(j, place, kObjectKeys, "an object");
    auto plan = std::make_unique<ObjectPlan>();
    plan->place = place;
    plan->settings.name = "Object";
    if (j.contains("id"))
      plan->settings.name = j["id"].is_string() ? j["id"].get<std::string>() : plan->settings.name;
    ReadSettings(j, place, *plan);
    RegisterId(j, place, *plan);
    AddComponents(j, place, *plan);
    AddChildren(j, place, *plan, depth);
    return plan;
  }

  std::unique_ptr<ObjectPlan> BuildInstance(const json& j, const JsonPlace& place, int depth) {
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

  /// The root of prefab `name` with ids of its own; `at` is the place that named it.
  std::unique_ptr<ObjectPlan> BuildPrefab(const std::string& name, const JsonPlace& at, int depth) {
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

  static void NoteNames(ObjectPlan& plan, int scope) {
    plan.namesInFiles.emplace_back(scope, plan.settings.name);
    for (auto& child : plan.children) NoteNames(*child, scope);
  }

  /// The object's name as the file of `scope` wrote it (its current name when that file did
  /// not make it).
  static const std::string& NameIn(const ObjectPlan& plan, int scope) {
    for (const auto& [s, name] : plan.namesInFiles) {
      if (s == scope) return name;
    }
    return plan.settings.name;
  }

  // Read and parsed once per engine, by the catalogue.
  const json& PrefabDocument(const std::string& name, const JsonPlace& at) {
    return assets_.PrefabDocument(assets_.Resolve(AssetKind::Prefab, name, at.file, at.pointer));
  }

  void ReadSettings(const json& j, const JsonPlace& place, ObjectPlan& plan) {
    if (j.contains("rotation") && j.contains("euler")) {
      Fail(place.Child("euler"), "either \"rotation\" or \"euler\", not both");
    }
    ObjectSettings& s = plan.settings;
    s.euler = glm::vec3(0.0f);  // only this file's "euler" turns the object
    JsonFieldReader::PlainSink none(nullptr);
    JsonFieldReader reader({{&j, place}}, none, "an object");
    s.Describe(reader);
    if (auto it = j.find("layer"); it != j.end())
      s.layer = assets_.layers().ReadLayer(*it, place.Child("layer"));
    if (j.contains("euler")) s.rotation = EulerToQuat(s.euler);
  }

  void RegisterId(const json& j, const JsonPlace& place, ObjectPlan& plan) {
    auto it = j.find("id");
    if (it == j.end()) return;
    JsonPlace at = place.Child("id");
    const std::string expected = "an id: a non-empty text without '/', '@' or '#'";
    if (!it->is_string()) Fail(at, expected, *it);
    const std::string& id = it->get_ref<const std::string&>();
    if (id.empty() || id.find_first_of("/@#") != std::string::npos) Fail(at, expected, *it);
    auto [slot, added] = scopes_[static_cast<size_t>(place.scope)]->ids.emplace(id, &plan);
    if (!added) {
      Fail(at, "an id not used before in this file (\"" + id + "\" is the id of " +
                   slot->second->place.pointer + ")");
    }
  }

  void AddComponents(const json& j, const JsonPlace& place, ObjectPlan& plan) {
    auto it = j.find("components");
    if (it == j.end()) return;
    JsonPlace list = place.Child("components");
    if (!it->is_array())
      Fail(list, "an array of components {\"type\": ..., \"fields\": {...}}", *it);
    for (size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      JsonPlace at = list.Child(i);
      if (!c.is_object()) Fail(at, "a component {\"type\": ..., \"fields\": {...}}", c);
      CheckKeys(c, at, kComponentKeys, "a component");
      ComponentPlan cs;
      auto type = c.find("type");
      if (type == c.end()) Fail(at, "a component with a \"type\"");
      if (!type->is_string()) Fail(at.Child("type"), "a component type name", *type);
      cs.type = TypeRegistry::Get().Find(type->get<std::string>());
      if (!cs.type) Fail(at.Child("type"), "a registered component type", *type);
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean()) Fail(at.Child("enabled"), "true or false", *e);
        cs.enabled = e->get<bool>();
      }
      if (auto f = c.find("fields"); f != c.end()) {
        if (!f->is_object()) Fail(at.Child("fields"), "an object of field values", *f);
        cs.sources.push_back({&*f, at.Child("fields")});
      }
      plan.components.push_back(std::move(cs));
    }
  }

  void AddChildren(const json& j, const JsonPlace& place, ObjectPlan& plan, int depth) {
    auto it = j.find("children");
    if (it == j.end()) return;
    JsonPlace list = place.Child("children");
    if (!it->is_array()) Fail(list, "an array of objects", *it);
    for (size_t i = 0; i < it->size(); ++i) {
      plan.children.push_back(BuildEntry((*it)[i], list.Child(i), depth + 1));
    }
  }

  /// "Child/Path@Type": {fields} adds an override source to that component; "Child/Path":
  /// {settings} changes the object's settings. An empty path is the prefab's root.
  void ApplyOverrides(const json& overrides, const JsonPlace& place, ObjectPlan& root,
                      const std::string& prefab) {
    if (!overrides.is_object()) {
      Fail(place, "an object {\"Child/Path@Type\": {fields}, \"Child/Path\": {settings}}",
           overrides);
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

  static constexpr int kCurrentNames = -1;

  /// The object at a slash-separated path of names below `root`, by the names the file of
  /// `scope` knew.
  static ObjectPlan* FindPlan(ObjectPlan& root, const std::string& path, int scope) {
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

  // --- passes 2 and 3: make, read, resolve; all or nothing ---

  std::vector<SceneObject*> Make(std::vector<std::unique_ptr<ObjectPlan>>& plans) {
    std::vector<SceneObject*> roots;
    scene_.BeginBatch();
    try {
      for (auto& plan : plans) Create(*plan, nullptr, roots);
      for (const PendingRef& r : refs_) ResolveRef(r);
      for (const PendingEvent& e : events_) ResolveEvent(e);
    } catch (...) {
      for (auto it = roots.rbegin(); it != roots.rend(); ++it) scene_.DestroyImmediate(**it);
      scene_.EndBatch();
      throw;
    }
    scene_.EndBatch();
    // References are set: now every component of the file may see the others.
    for (SceneObject* root : roots) scene_.RunCreate(*root);
    return roots;
  }

  void Create(ObjectPlan& plan, Transform* parent, std::vector<SceneObject*>& roots) {
    SceneObject& o = scene_.CreateObject(plan.settings.name, parent);
    if (!parent) roots.push_back(&o);
    plan.made = &o;
    o.SetLayer(plan.settings.layer);
    if (plan.settings.keep) o.KeepAcrossLoads();
    o.transform().SetLocalPosition(plan.settings.position);
    o.transform().SetLocalRotation(plan.settings.rotation);
    o.transform().SetLocalScale(plan.settings.scale);
    for (ComponentPlan& cs : plan.components) {
      if (cs.scratch) {
        // Read in the check already; its references resolve again, to what is made now.
        cs.made = &o.AddMadeComponent(std::move(cs.scratch), *cs.type);
        cs.made->SetEnabled(cs.enabled);
        continue;
      }
      Component* c = o.AddComponentByName(cs.type->name);
      cs.made = c;
      c->SetEnabled(cs.enabled);
      JsonFieldReader reader(cs.sources, *this, cs.type->name);
      c->Describe(reader);
      reader.CheckUnknown();
    }
    for (auto& child : plan.children) Create(*child, &o.transform(), roots);
    if (!plan.settings.active) o.SetActive(false);
  }

  static ParsedRef Parse(const json& value, const JsonPlace& place) {
    const std::string expected = "a reference \"#id\", \"#id/Child/Path\" or \"#id@Type\"";
    if (!value.is_string()) Fail(place, expected, value);
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() < 2 || s[0] != '#') Fail(place, expected, value);
    ParsedRef r;
    std::string rest = s.substr(1);
    if (size_t at = rest.find('@'); at != std::string::npos) {
      r.type = rest.substr(at + 1);
      rest = rest.substr(0, at);
      if (r.type.empty()) Fail(place, expected, value);
    }
    size_t slash = rest.find('/');
    r.id = rest.substr(0, slash);
    if (slash != std::string::npos) r.path = rest.substr(slash + 1);
    if (r.id.empty() || (slash != std::string::npos && r.path.empty()))
      Fail(place, expected, value);
    return r;
  }

  ObjectPlan& FindObject(const ParsedRef& r, const json& value, const JsonPlace& place) const {
    const Scope& scope = *scopes_[static_cast<size_t>(place.scope)];
    auto it = scope.ids.find(r.id);
    if (it == scope.ids.end()) {
      std::vector<std::string> ids;
      for (const auto& [id, plan] : scope.ids) ids.push_back(id);
      std::sort(ids.begin(), ids.end());
      Fail(place,
           "a reference to an id of this file (" +
               (ids.empty() ? "it has none" : "ids: " + Joined(ids)) + ")",
           value);
    }
    ObjectPlan* plan = it->second;
    if (!r.path.empty()) {
      plan = FindPlan(*plan, r.path, place.scope);
      if (!plan) Fail(place, "a path to an object below \"#" + r.id + "\"", value);
    }
    return *plan;
  }

  /// The object or component a target stands for; null while only checking.
  static Object* Made(const PlanTarget& t) {
    SceneObject* o = t.object->made;
    if (!o) return nullptr;
    switch (t.kind) {
      case PlanTarget::Kind::Object:
        return o;
      case PlanTarget::Kind::Transform:
        return &o->transform();
      case PlanTarget::Kind::Component:
        return t.object->components[t.component].made;
    }
    return nullptr;
  }

  static PlanTarget ComponentAt(ObjectPlan& o, size_t index) {
    return {PlanTarget::Kind::Component, &o, index};
  }

  static PlanTarget FindTyped(ObjectPlan& o, const std::string& type, const json& value,
                              const JsonPlace& place) {
    const ComponentType* t = TypeRegistry::Get().Find(type);
    if (!t) Fail(place, "a registered component type after '@'", value);
    // The exact type first, so "@Base" does not pick a derived component listed before it.
    for (size_t i = 0; i < o.components.size(); ++i) {
      if (o.components[i].type->name == type) return ComponentAt(o, i);
    }
    for (size_t i = 0; i < o.components.size(); ++i) {
      if (t->isInstance(Instance(o.components[i]))) return ComponentAt(o, i);
    }
    Fail(place,
         "an object with a " + type + " component (\"" + o.settings.name +
             "\" has: " + ComponentNames(o) + ")",
         value);
  }

  void ResolveRef(const PendingRef& p) const {
    if (p.value->is_null()) {
      p.ref->SetObject(nullptr);
      return;
    }
    ParsedRef r = Parse(*p.value, p.place);
    p.ref->SetObject(Made(Fit(r, FindObject(r, *p.value, p.place), p.target, *p.value, p.place)));
  }

  /// What `r` names on `o` for a slot of `target`'s type (any object when null).
  static PlanTarget Fit(const ParsedRef& r, ObjectPlan& o, const RefTarget* target,
                        const json& value, const JsonPlace& place) {
    if (!target) {
      if (r.type.empty()) return {PlanTarget::Kind::Object, &o, 0};
      return FindTyped(o, r.type, value, place);
    }
    const std::string wanted = JsonFieldReader::ReadableTypeName(target->typeName);
    if (!r.type.empty()) {
      if (target->kind != RefTarget::Kind::Component) {
        Fail(place, "a reference to a " + wanted + " (\"#id\" or \"#id/Child/Path\", no \"@Type\")",
             value);
      }
      PlanTarget c = FindTyped(o, r.type, value, place);
      if (!target->accepts(&Instance(o.components[c.component])))
        Fail(place, "a reference to a " + wanted + "; " + r.type + " is not one", value);
      return c;
    }
    switch (target->kind) {
      case RefTarget::Kind::Object:
        return {PlanTarget::Kind::Object, &o, 0};
      case RefTarget::Kind::Transform:
        return {PlanTarget::Kind::Transform, &o, 0};
      case RefTarget::Kind::Component:
        break;
    }
    for (size_t i = 0; i < o.components.size(); ++i) {
      if (target->accepts(&Instance(o.components[i]))) return ComponentAt(o, i);
    }
    Fail(place,
         "a reference to an object with a " + wanted + " component (\"" + o.settings.name +
             "\" has: " + ComponentNames(o) + ")",
         value);
  }

  void ResolveEvent(const PendingEvent& p) {
    if (p.value->is_null()) {
      p.event->calls().clear();
      return;
    }
    std::vector<AuthoredCall> calls;
    for (size_t i = 0; i < p.value->size(); ++i) {
      const json& c = (*p.value)[i];
      JsonPlace at = p.place.Child(i);
      if (!c.is_object())
        Fail(at, "a call {\"target\": \"#id\", \"method\": ..., \"args\": [...]}", c);
      CheckKeys(c, at, kCallKeys, "a call");
      if (!c.contains("target")) Fail(at, "a call with a \"target\"");
      auto method = c.find("method");
      if (method == c.end()) Fail(at, "a call with a \"method\"");
      if (!method->is_string()) Fail(at.Child("method"), "a method name", *method);
      calls.push_back(MakeCall(c["target"], at.Child("target"), method->get<std::string>(),
                               at.Child("method"), c, at));
    }
    p.event->calls() = std::move(calls);
  }

  AuthoredCall MakeCall(const json& targetValue, const JsonPlace& targetPlace,
                        const std::string& name, const JsonPlace& methodPlace, const json& call,
                        const JsonPlace& callPlace) {
    ParsedRef r = Parse(targetValue, targetPlace);
    ObjectPlan& o = FindObject(r, targetValue, targetPlace);
    PlanTarget target;
    const MethodInfo* method = nullptr;
    std::vector<std::string> known;
    if (!r.type.empty()) {
      target = FindTyped(o, r.type, targetValue, targetPlace);
      const ComponentType* t = o.components[target.component].type;
      method = t->FindMethod(name);
      for (const auto& m : t->methods) known.emplace_back(m.name);
    } else {
      // "#id" alone: SceneObject's own methods, then the first component that has the method.
      for (const auto& m : TypeRegistry::Get().objectMethods()) {
        known.emplace_back(m.name);
        if (!method && m.name == name) {
          method = &m;
          target = {PlanTarget::Kind::Object, &o, 0};
        }
      }
      for (size_t i = 0; i < o.components.size(); ++i) {
        const ComponentType* t = o.components[i].type;
        for (const auto& m : t->methods) {
          known.push_back(t->name + "." + std::string(m.name));
          if (!method && m.name == name) {
            method = &m;
            target = ComponentAt(o, i);
          }
        }
      }
    }
    if (!method) {
      Fail(methodPlace, "a method that \"" + o.settings.name + "\" offers (" +
                            (known.empty() ? "it has none" : Joined(known)) + "), not \"" + name +
                            "\"");
    }
    AuthoredCall out;
    out.target.SetObject(Made(target));
    out.method = name;
    out.args = Args(*method, call, callPlace);
    return out;
  }

  std::vector<EventArg> Args(const MethodInfo& method, const json& call,
                             const JsonPlace& callPlace) {
    static const json kNone = json::array();
    auto it = call.find("args");
    const json& args = it == call.end() ? kNone : *it;
    JsonPlace place = callPlace.Child("args");
    static const char* const kKinds[] = {"bool", "int", "float", "string", "object reference"};
    std::string kinds;
    for (ArgKind k : method.params)
      kinds += (kinds.empty() ? "" : ", ") + std::string(kKinds[static_cast<int>(k)]);
    if (!args.is_array() || args.size() != method.params.size()) {
      Fail(place,
           std::to_string(method.params.size()) + " argument(s) for " + std::string(method.name) +
               " (" + (kinds.empty() ? "none" : kinds) + ")",
           args);
    }
    std::vector<EventArg> out;
    JsonFieldReader::PlainSink none(nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
      const json& a = args[i];
      JsonPlace at = place.Child(i);
      switch (method.params[i]) {
        case ArgKind::Bool: {
          bool b = false;
          JsonFieldReader::ReadValue(a, at, none, b);
          out.emplace_back(b);
          break;
        }
        case ArgKind::Int: {
          int32_t n = 0;
          JsonFieldReader::ReadValue(a, at, none, n);
          out.emplace_back(static_cast<int>(n));
          break;
        }
        case ArgKind::Float: {
          float f = 0;
          JsonFieldReader::ReadValue(a, at, none, f);
          out.emplace_back(f);
          break;
        }
        case ArgKind::String: {
          std::string s;
          JsonFieldReader::ReadValue(a, at, none, s);
          out.emplace_back(std::move(s));
          break;
        }
        case ArgKind::ObjectRef: {
          Ref<Object> ref;
          if (!a.is_null()) {
            ParsedRef r = Parse(a, at);
            const RefTarget* target = i < method.refTargets.size() ? method.refTargets[i] : nullptr;
            ref.SetObject(Made(Fit(r, FindObject(r, a, at), target, a, at)));
          }
          out.emplace_back(ref);
          break;
        }
      }
    }
    return out;
  }

  Scene& scene_;
  AssetCatalogue& assets_;
  json document_;  // a scene's; prefab documents stay in the catalogue
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<std::unique_ptr<ObjectPlan>> plans_;
  std::vector<std::string> prefabStack_;
  std::vector<PendingRef> refs_;
  std::vector<PendingEvent> events_;
  bool built_ = false;
};

SceneLoader::Plan::Plan(std::unique_ptr<Load> load) : load_(std::move(load)) {}
SceneLoader::Plan::Plan(Plan&&) noexcept = default;
SceneLoader::Plan& SceneLoader::Plan::operator=(Plan&&) noexcept = default;
SceneLoader::Plan::~Plan() = default;

SceneLoader::SceneLoader(Scene& scene) : scene_(scene) {}

SceneLoader::Plan SceneLoader::PlanScene(const std::string& relativePath) {
  fs::path path = AssetFiles::Resolve(scene_.engine().assetsRoot(), relativePath, relativePath, "");
  auto load = std::make_unique<Load>(scene_);
  load->PlanScene(AssetFiles::ReadJson(path, relativePath), relativePath);
  return Plan(std::move(load));
}

SceneLoader::Plan SceneLoader::PlanSceneText(const std::string& text, const std::string& fileName) {
  auto load = std::make_unique<Load>(scene_);
  load->PlanScene(AssetFiles::ParseJson(text, fileName), fileName);
  return Plan(std::move(load));
}

std::vector<SceneObject*> SceneLoader::Build(Plan& plan) {
  if (!plan.load_) throw std::logic_error("SceneLoader::Build: an empty plan");
  return plan.load_->Build();
}

std::vector<SceneObject*> SceneLoader::LoadScene(const std::string& relativePath) {
  Plan plan = PlanScene(relativePath);
  return Build(plan);
}

std::vector<SceneObject*> SceneLoader::LoadSceneText(const std::string& text,
                                                     const std::string& fileName) {
  Plan plan = PlanSceneText(text, fileName);
  return Build(plan);
}

SceneObject& SceneLoader::LoadPrefab(const std::string& name) {
  AssetCatalogue& assets = scene_.engine().assets();
  const std::string file = "prefabs/" + name + ".json";
  const int handle = assets.Resolve(AssetKind::Prefab, name, file, "");
  // Checked whole the first time; after that the cached document is only planned and built.
  const bool check = !assets.PrefabChecked(handle);
  Load load(scene_);
  if (check) assets.SetPrefabChecked(handle, true);
  try {
    load.PlanPrefab(name, check);
  } catch (...) {
    if (check) assets.SetPrefabChecked(handle, false);
    throw;
  }
  return *load.Build().front();
}

SceneObject& SceneLoader::Instantiate(const PrefabRef& prefab) {
  if (prefab.empty()) throw std::invalid_argument("SceneLoader::Instantiate: an empty PrefabRef");
  return LoadPrefab(prefab.name);
}

}  // namespace platform

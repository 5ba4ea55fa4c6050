// Pass 1 for a scene and its plain objects (settings, ids, components, children) and pass 2,
// the check of every component's fields against the plan; also the field reader's sink, which
// keeps references and events for later and checks a prefab the first time a field names it.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/asset_catalogue.h"
#include "platform/core/data_assets.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader_load.h"
#include "platform/core/transform.h"

namespace platform {
using nlohmann::json;
using scene_plan::CheckKeys;
using scene_plan::ComponentPlan;
using scene_plan::Fail;
using scene_plan::Instance;
using scene_plan::ObjectPlan;
using scene_plan::ObjectSettings;
using scene_plan::PendingEvent;
using scene_plan::PendingRef;
using scene_plan::Scope;

namespace {

// Deeper trees than this are a mistake in the data (or a prefab that includes itself).
constexpr int kMaxDepth = 64;

// CheckKeys refuses keys outside this list, so a new object key has to be added here as well as
// read. "prefab" is absent because BuildEntry sends such entries to BuildInstance.
const std::vector<std::string> kObjectKeys = {"id",    "name",       "active",   "layer",
                                              "keep",  "position",   "rotation", "euler",
                                              "scale", "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};

}  // namespace

SceneLoader::Load::Load(Scene& scene) : scene_(scene), assets_(scene.engine().assets()) {}

void SceneLoader::Load::PlanScene(json document, const std::string& file) {
  // Stored before planning starts, because component sources and pending references keep pointers
  // into this document until the build.
  document_ = std::move(document);
  JsonPlace top{file, "", NewScope()};
  if (!document_.is_object()) Fail(top, "a scene: an object {\"objects\": [...]}", document_);
  CheckKeys(document_, top, {"objects"}, "a scene");
  if (auto it = document_.find("objects"); it != document_.end()) {
    JsonPlace at = top.Child("objects");
    if (!it->is_array()) Fail(at, "an array of objects", *it);
    for (size_t i = 0; i < it->size(); ++i) plans_.push_back(BuildEntry((*it)[i], at.Child(i), 0));
  }
  // Runs after the whole tree is planned, so a reference may name an object that appears later in
  // the file.
  Check();
}

void SceneLoader::Load::PlanPrefab(const std::string& name, bool check) {
  JsonPlace at{"prefabs/" + name + ".json", "", NewScope()};
  plans_.push_back(BuildPrefab(name, at, 0));
  // Without the check no component is made or read here; Create then reads the fields and fills
  // the pending lists during Build.
  if (check) Check();
}

void SceneLoader::Load::OnReference(RefBase& ref, const RefTarget& target, const json& value,
                                    const JsonPlace& place) {
  // Addresses are kept, not copies: the field inside its component and the value inside the
  // document must both stay in place until ResolveRef has used them.
  refs_.push_back({&ref, &target, &value, place});
}

void SceneLoader::Load::OnEvent(AuthoredEvent& event, const json& value, const JsonPlace& place) {
  events_.push_back({&event, &value, place});
}

// Data assets don't depend on the plan, so they are looked up at once through a temporary plain
// sink over the engine's data assets.
DataAsset* SceneLoader::Load::OnData(const std::string& name, const DataTarget& target,
                                     const JsonPlace& place) {
  JsonFieldReader::PlainSink data(&scene_.engine().dataAssets());
  return data.OnData(name, target, place);
}

int SceneLoader::Load::OnAsset(AssetKind kind, const std::string& name, const JsonPlace& place) {
  const int handle = assets_.Resolve(kind, name, place.file, place.pointer);
  if (kind == AssetKind::Prefab && !assets_.PrefabChecked(handle)) {
    // Marked first: a prefab whose component spawns the same prefab is fine.
    assets_.SetPrefabChecked(handle, true);
    try {
      // A separate Load keeps the prefab's ids and pending references apart from this one's, and
      // is dropped after the check without building anything. If prefab A has a field naming A,
      // the inner call finds the mark already set and returns, which ends the recursion.
      Load(scene_).PlanPrefab(name, true);
    } catch (...) {
      // The mark is taken back so that the next field naming this prefab checks it again and
      // reports the error again.
      assets_.SetPrefabChecked(handle, false);
      throw;
    }
  }
  return handle;
}

const LayerNames& SceneLoader::Load::Layers() { return assets_.layers(); }

/// Pass 2: every component's fields, references and events, against the plan only.
void SceneLoader::Load::Check() {
  // Fields come first because reading them is what fills refs_ and events_ for the loops below.
  for (auto& plan : plans_) CheckFields(*plan);
  // Kept: the checked components are the ones the build attaches, and these resolve again.
  for (const PendingRef& r : refs_) ResolveRef(r);
  for (const PendingEvent& e : events_) ResolveEvent(e);
}

void SceneLoader::Load::CheckFields(ObjectPlan& plan) {
  for (ComponentPlan& cs : plan.components) {
    Component& scratch = Instance(cs);
    JsonFieldReader reader(cs.sources, *this, cs.type->name);
    scratch.Describe(reader);
    // Has to follow Describe, since that call is what tells the reader which keys the component
    // knows.
    reader.CheckUnknown();
  }
  for (auto& child : plan.children) CheckFields(*child);
}

// Places carry the returned index, which stays valid because scopes are only ever appended.
int SceneLoader::Load::NewScope() {
  scopes_.push_back(std::make_unique<Scope>());
  return static_cast<int>(scopes_.size() - 1);
}

std::unique_ptr<ObjectPlan> SceneLoader::Load::BuildEntry(const json& j, const JsonPlace& place,
                                                          int depth) {
  // Top entries have depth 0 and children one more than their parent, so an entry at depth 64
  // passes and one at 65 fails. Testing before descending also stops a self-including prefab from
  // exhausting the stack.
  if (depth > kMaxDepth)
    Fail(place, "objects and prefabs nested at most " + std::to_string(kMaxDepth) + " deep");
  if (!j.is_object())
    Fail(place, "an object {\"name\": ..., \"components\": [...]} or {\"prefab\": ...}", j);
  return j.contains("prefab") ? BuildInstance(j, place, depth) : BuildObject(j, place, depth);
}

std::unique_ptr<ObjectPlan> SceneLoader::Load::BuildObject(const json& j, const JsonPlace& place,
                                                           int depth) {
  CheckKeys(j, place, kObjectKeys, "an object");
  auto plan = std::make_unique<ObjectPlan>();
  plan->place = place;
  plan->settings.name = "Object";
  // The name is settled in steps: "Object", then a text id, then "name" when ReadSettings finds
  // one. {"id": "player"} is thus named "player". An id of another type is passed over here and
  // refused by RegisterId.
  if (j.contains("id"))
    plan->settings.name = j["id"].is_string() ? j["id"].get<std::string>() : plan->settings.name;
  ReadSettings(j, place, *plan);
  RegisterId(j, place, *plan);
  AddComponents(j, place, *plan);
  AddChildren(j, place, *plan, depth);
  return plan;
}

void SceneLoader::Load::ReadSettings(const json& j, const JsonPlace& place, ObjectPlan& plan) {
  // Both keys set the same rotation, so neither could win without a hidden rule.
  if (j.contains("rotation") && j.contains("euler")) {
    Fail(place.Child("euler"), "either \"rotation\" or \"euler\", not both");
  }
  ObjectSettings& s = plan.settings;
  s.euler = glm::vec3(0.0f);  // only this file's "euler" turns the object
  JsonFieldReader::PlainSink none(nullptr);
  JsonFieldReader reader({{&j, place}}, none, "an object");
  // CheckUnknown isn't called on this reader, because "components" and "children" share the same
  // JSON object and are read elsewhere.
  s.Describe(reader);
  // Read apart from the other settings because a layer name needs the catalogue's layer table.
  // Without the key the layer already in the plan stays.
  if (auto it = j.find("layer"); it != j.end())
    s.layer = assets_.layers().ReadLayer(*it, place.Child("layer"));
  // Converted just when the key is present; otherwise the zeroed angles would wipe out the
  // rotation read above or set earlier.
  if (j.contains("euler")) s.rotation = EulerToQuat(s.euler);
}

void SceneLoader::Load::RegisterId(const json& j, const JsonPlace& place, ObjectPlan& plan) {
  auto it = j.find("id");
  if (it == j.end()) return;
  JsonPlace at = place.Child("id");
  const std::string expected = "an id: a non-empty text without '/', '@' or '#'";
  if (!it->is_string()) Fail(at, expected, *it);
  const std::string& id = it->get_ref<const std::string&>();
  if (id.empty() || id.find_first_of("/@#") != std::string::npos) Fail(at, expected, *it);
  // The scope comes from the place, so the same id in two scopes doesn't clash. emplace leaves an
  // existing entry alone, and slot then leads to the first owner, whose place goes into the
  // message. The stored plan address stays good because plans live behind unique_ptr.
  auto [slot, added] = scopes_[static_cast<size_t>(place.scope)]->ids.emplace(id, &plan);
  if (!added) {
    Fail(at, "an id not used before in this file (\"" + id + "\" is the id of " +
                 slot->second->place.pointer + ")");
  }
}

// Adds to whatever components the plan already has, in file order. Nothing is made yet: each entry
// becomes a ComponentPlan with its type found and its fields still unread.
void SceneLoader::Load::AddComponents(const json& j, const JsonPlace& place, ObjectPlan& plan) {
  auto it = j.find("components");
  if (it == j.end()) return;
  JsonPlace list = place.Child("components");
  if (!it->is_array()) Fail(list, "an array of components {\"type\": ..., \"fields\": {...}}", *it);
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
      // The source points at the fields in the document and doesn't copy them. A component without
      // "fields" gets no source from here.
      cs.sources.push_back({&*f, at.Child("fields")});
    }
    plan.components.push_back(std::move(cs));
  }
}

void SceneLoader::Load::AddChildren(const json& j, const JsonPlace& place, ObjectPlan& plan,
                                    int depth) {
  auto it = j.find("children");
  if (it == j.end()) return;
  JsonPlace list = place.Child("children");
  if (!it->is_array()) Fail(list, "an array of objects", *it);
  for (size_t i = 0; i < it->size(); ++i) {
    // Goes back through BuildEntry, so a child may be a plain object or a prefab instance, and the
    // depth limit applies to both.
    plan.children.push_back(BuildEntry((*it)[i], list.Child(i), depth + 1));
  }
}

}  // namespace platform

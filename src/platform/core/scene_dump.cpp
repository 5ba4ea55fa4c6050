// Writes live objects back as scene-file JSON through their Describe. Objects that something in
// the dump references get an id made from their name, and references are written "#id" or
// "#id@Type", so a dump loads back. References that lead outside the dump, or to destroyed
// objects, are written as null (event calls to them are left out).
#include "platform/core/scene_dump.h"

#include <cmath>
#include <optional>
#include <set>
#include <typeindex>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/services/float_text.h"

namespace platform {
namespace {

using ojson = nlohmann::ordered_json;

// Maps a referenced object to the scene object that carries it, because ids belong to scene
// objects only. A Transform or Component answers with the object it sits on. Null and other kinds
// of Object give nullptr, which RefText turns into a JSON null.
const SceneObject* OwnerOf(const Object* o) {
  if (!o) return nullptr;
  if (auto* so = dynamic_cast<const SceneObject*>(o)) return so;
  if (auto* t = dynamic_cast<const Transform*>(o)) return &t->object();
  if (auto* c = dynamic_cast<const Component*>(o)) return &c->object();
  return nullptr;
}

// Shortest text that reads back as the same float, so a dump shows 0.1 and not 0.100000001.
ojson Number(float f) {
  // The JSON value holds a double, so storing the float directly would widen it and print its
  // extra digits. Parsing the short text as a double keeps 0.1f as 0.1.
  if (auto d = FloatText::ParseDouble(FloatText::Format(f)); d && std::isfinite(*d)) return *d;
  return nullptr;  // JSON has no NaN or infinity
}

// Components go out in index order, each through Number, so a NaN or infinite one becomes null in
// its place and the array keeps its length N.
template <int N>
ojson Vector(const glm::vec<N, float>& v) {
  ojson a = ojson::array();
  for (int i = 0; i < N; ++i) a.push_back(Number(v[i]));
  return a;
}

// Visits a Describe for the references only.
class ReferenceCollector final : public SkippingFields {
 public:
  // A set, so an object referenced many times counts once. It may also hold objects outside the
  // dump; AssignIds filters those out.
  std::set<const SceneObject*> owners;

  void Reference(std::string_view, RefBase& v, const RefTarget&) override { Add(v.object()); }
  void Event(std::string_view, AuthoredEvent& v) override {
    for (const AuthoredCall& call : v.calls()) {
      Add(call.target.object());
      // Object arguments need ids as much as the call's target does, or the writer would put null
      // for them.
      for (const EventArg& a : call.args) {
        if (auto* r = std::get_if<Ref<Object>>(&a)) Add(r->object());
      }
    }
  }
  // Records and arrays are walked with this same collector, so a reference at any depth still
  // earns its target an id.
  void Record(std::string_view, RecordAccess& record) override { record.Describe(*this); }
  void Array(std::string_view name, ArrayAccess& array) override {
    for (size_t i = 0; i < array.size(); ++i) array.VisitElement(*this, i, name);
  }

 private:
  void Add(const Object* o) {
    if (const SceneObject* owner = OwnerOf(o)) owners.insert(owner);
  }
};

// The ids of the dump and the text of a reference.
class IdBook {
 public:
  // Makes a unique id from the name. Anything but ASCII letters, digits, '_' and '-' becomes '_',
  // which keeps '/' and '@', the separators of the reference syntax, out of ids. Two objects named
  // "Coin 1" get "Coin_1" and then "Coin_1_2". The order of calls therefore decides who gets the
  // suffix.
  void Assign(const SceneObject& o) {
    std::string base;
    for (char c : o.name()) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-';
      base += plain ? c : '_';
    }
    if (base.empty()) base = "object";
    std::string id = base;
    // Tests every candidate against all ids given so far, so a suffixed id can't collide with an
    // object whose own name already looks like that.
    for (int n = 2; used_.count(id); ++n) id = base + "_" + std::to_string(n);
    used_.insert(id);
    ids_[&o] = id;
  }
  // Null means the object has no id, either because nothing references it or because it is outside
  // the dump.
  const std::string* IdOf(const SceneObject& o) const {
    auto it = ids_.find(&o);
    return it == ids_.end() ? nullptr : &it->second;
  }
  ojson RefText(const Object* target) const {
    const SceneObject* owner = OwnerOf(target);
    const std::string* id = owner ? IdOf(*owner) : nullptr;
    if (!id) return nullptr;
    // The type is that of the component itself, not of the field that refers to it, so the text
    // picks out that component type on the object.
    if (auto* c = dynamic_cast<const Component*>(target))
      return "#" + *id + "@" + std::string(c->typeName());
    return "#" + *id;
  }

 private:
  std::unordered_map<const SceneObject*, std::string> ids_;
  std::set<std::string> used_;
};

// Writes what a Describe visits into JSON. Values arrive by non-const reference because the same
// Describe also serves loading; this writer only reads them. It works in one of two modes, set by
// the constructor: named fields of an object, or one unnamed array element.
class FieldWriter final : public Fields {
 public:
  FieldWriter(ojson& object, const IdBook& ids) : object_(&object), ids_(ids) {}

  void Bool(std::string_view n, bool& v) override { Slot(n) = v; }
  void Int(std::string_view n, int32_t& v) override { Slot(n) = v; }
  void Int64(std::string_view n, int64_t& v) override { Slot(n) = v; }
  void Float(std::string_view n, float& v) override { Slot(n) = Number(v); }
  void String(std::string_view n, std::string& v) override { Slot(n) = v; }
  void Enum(std::string_view n, int& v, const EnumInfo& info) override {
    // A value without a name in the enum's table is written as its number, so it isn't lost.
    if (auto* e = info.FindByValue(v))
      Slot(n) = std::string(e->first);
    else
      Slot(n) = v;
  }
  void Vec2(std::string_view n, glm::vec2& v) override { Slot(n) = Vector<2>(v); }
  void Vec3(std::string_view n, glm::vec3& v) override { Slot(n) = Vector<3>(v); }
  void Vec4(std::string_view n, glm::vec4& v) override { Slot(n) = Vector<4>(v); }
  void Quat(std::string_view n, glm::quat& v) override {
    // Written by member name as x, y, z, w, the order scene files use for "rotation".
    Slot(n) = ojson::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)});
  }
  void Colour(std::string_view n, Color& v) override {
    Slot(n) = ojson::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)});
  }
  void Curve(std::string_view n, EasingCurve& v) override {
    ojson keys = ojson::array();
    for (const CurveKey& k : v.keys()) {
      keys.push_back({{"time", Number(k.time)},
                      {"value", Number(k.value)},
                      {"inSlope", Number(k.inSlope)},
                      {"outSlope", Number(k.outSlope)}});
    }
    Slot(n) = std::move(keys);
  }
  void Reference(std::string_view n, RefBase& v, const RefTarget&) override {
    Slot(n) = ids_.RefText(v.object());
  }
  void Asset(std::string_view n, AssetKind, AssetRefBase& asset) override {
    Slot(n) = asset.name.empty() ? ojson(nullptr) : ojson(asset.name);
  }
  void Data(std::string_view n, DataRefBase& ref, const DataTarget&) override {
    Slot(n) = ref.assetName.empty() ? ojson(nullptr) : ojson(ref.assetName);
  }
  void Event(std::string_view n, AuthoredEvent& v) override {
    ojson calls = ojson::array();
    for (const AuthoredCall& call : v.calls()) {
      ojson target = ids_.RefText(call.target.object());
      if (target.is_null()) continue;  // gone, or outside the dump: it would not load
      ojson args = ojson::array();
      for (const EventArg& a : call.args) {
        // Floats take the Number path like float fields. A reference leading outside the dump
        // becomes null but keeps its position, so the arguments after it don't shift.
        std::visit(
            [&](const auto& x) {
              using T = std::decay_t<decltype(x)>;
              if constexpr (std::is_same_v<T, Ref<Object>>)
                args.push_back(ids_.RefText(x.object()));
              else if constexpr (std::is_same_v<T, float>)
                args.push_back(Number(x));
              else
                args.push_back(x);
            },
            a);
      }
      calls.push_back({{"target", target}, {"method", call.method}, {"args", args}});
    }
    Slot(n) = std::move(calls);
  }
  void Record(std::string_view n, RecordAccess& record) override {
    ojson fields = ojson::object();
    // A record needs its own object, so a fresh writer in named mode fills it and the result lands
    // in this writer's slot, which may itself be an array element.
    FieldWriter child(fields, ids_);
    record.Describe(child);
    Slot(n) = std::move(fields);
  }
  void Array(std::string_view n, ArrayAccess& array) override {
    ojson items = ojson::array();
    for (size_t i = 0; i < array.size(); ++i) {
      ojson item;
      // The swapped argument order selects the private element constructor. The name passed to
      // VisitElement is then ignored by Slot, and whatever the element writes becomes the item
      // itself.
      FieldWriter element(ids_, item);
      array.VisitElement(element, i, n);
      items.push_back(std::move(item));
    }
    Slot(n) = std::move(items);
  }

 private:
  // Leaves object_ null, so Slot must test element_ first.
  FieldWriter(const IdBook& ids, ojson& element) : element_(&element), ids_(ids) {}
  ojson& Slot(std::string_view name) {
    // Creates the key if it is missing. The returned reference is for immediate assignment only,
    // since adding another key can move the stored values.
    return element_ ? *element_ : (*object_)[std::string(name)];
  }

  ojson* object_ = nullptr;
  ojson* element_ = nullptr;  // an array element: every call writes here
  const IdBook& ids_;
};

// Parent before children, skipping dead children and their subtrees, the same walk as WriteObject,
// so both see the same objects.
void CollectTree(const SceneObject& o, std::vector<const SceneObject*>& out) {
  out.push_back(&o);
  for (int i = 0; i < o.transform().childCount(); ++i) {
    const SceneObject& child = o.transform().GetChild(i)->object();
    if (child.alive()) CollectTree(child, out);
  }
}

ojson WriteObject(const SceneObject& o, const IdBook& ids) {
  ojson j = ojson::object();
  if (const std::string* id = ids.IdOf(o)) j["id"] = *id;
  j["name"] = o.name();
  j["active"] = o.activeSelf();
  j["layer"] = o.layer();
  // Only a root is written with "keep"; the key is left out when false.
  if (!o.transform().parent() && o.keptAcrossLoads()) j["keep"] = true;
  const Transform& t = o.transform();
  j["position"] = Vector<3>(t.localPosition());
  glm::quat q = t.localRotation();
  j["rotation"] = ojson::array({Number(q.x), Number(q.y), Number(q.z), Number(q.w)});
  j["scale"] = Vector<3>(t.localScale());
  ojson components = ojson::array();
  for (const auto& c : o.components()) {
    // Destroyed components are skipped along with the drawing-only ones.
    if (!c->alive() || c->drawingOnly()) continue;
    ojson fields = ojson::object();
    FieldWriter writer(fields, ids);
    c->Describe(writer);
    components.push_back({{"type", std::string(c->typeName())},
                          {"enabled", c->enabled()},
                          {"fields", std::move(fields)}});
  }
  // Empty lists are left out, as every key of a scene file is optional.
  if (!components.empty()) j["components"] = std::move(components);
  ojson children = ojson::array();
  for (int i = 0; i < t.childCount(); ++i) {
    const SceneObject& child = t.GetChild(i)->object();
    if (child.alive()) children.push_back(WriteObject(child, ids));
  }
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

/// Ids for every object of the dump that something in the dump references.
IdBook AssignIds(const std::vector<const SceneObject*>& roots) {
  std::vector<const SceneObject*> all;
  for (const SceneObject* r : roots) CollectTree(*r, all);
  // All references must be gathered before any id is given, since a component can refer to an
  // object that comes later in the tree.
  ReferenceCollector refs;
  for (const SceneObject* o : all) {
    for (const auto& c : o->components()) {
      if (c->alive()) c->Describe(refs);
    }
  }
  IdBook ids;
  // Goes through the tree order rather than the set, which is sorted by address, so duplicate
  // names get the same suffixes from run to run. It also drops referenced objects outside the
  // dump.
  for (const SceneObject* o : all) {
    if (refs.owners.count(o)) ids.Assign(*o);
  }
  return ids;
}

}  // namespace

nlohmann::ordered_json SceneDump::Dump(const Scene& scene) {
  std::vector<SceneObject*> live;
  scene.GetRootObjects(live);
  std::vector<const SceneObject*> roots(live.begin(), live.end());
  // One id book for all roots, so references from one root's tree into another's are kept.
  IdBook ids = AssignIds(roots);
  ojson objects = ojson::array();
  for (const SceneObject* r : roots) objects.push_back(WriteObject(*r, ids));
  ojson scene_json = ojson::object();
  scene_json["objects"] = std::move(objects);
  return scene_json;
}

// Ids cover this tree only, so a reference to anything outside it, even in the same scene, comes
// out as null. The result is the bare object, without the "objects" wrapper of a scene.
nlohmann::ordered_json SceneDump::Dump(const SceneObject& object) {
  IdBook ids = AssignIds({&object});
  return WriteObject(object, ids);
}

}  // namespace platform

// Instantiate's deep copy. First the object tree is copied (names, layers, flags, local
// transforms, components made by their registered type), noting which copy stands for which
// original; then each component's fields are recorded through Describe and written into its copy,
// with references and event targets into the copied tree pointed at the copies.
#include "platform/core/object_copier.h"

#include <typeindex>
#include <unordered_map>
#include <variant>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"

namespace platform {
namespace {

using Remap = std::unordered_map<const Object*, Object*>;

struct EnumValue {
  int value;
};
struct RefValue {
  Object* target;
};
struct AssetValue {
  AssetRefBase asset;
};
struct Nested;  // a record's fields or an array's elements

using FieldValue = std::variant<bool, int32_t, int64_t, float, std::string, EnumValue, glm::vec2,
                                glm::vec3, glm::vec4, glm::quat, Color, EasingCurve, RefValue,
                                AssetValue, DataRefBase, AuthoredEvent, std::shared_ptr<Nested>>;
struct Nested {
  std::vector<FieldValue> values;
};

// A Describe that lists other fields on the copy than on the original (one that depends on
// state) cannot be copied field by field.
struct Mismatch {};

// Records the values of a Describe, in order.
class Recorder final : public Fields {
 public:
  std::vector<FieldValue> values;

  void Bool(std::string_view, bool& v) override { values.emplace_back(v); }
  void Int(std::string_view, int32_t& v) override { values.emplace_back(v); }
  void Int64(std::string_view, int64_t& v) override { values.emplace_back(v); }
  void Float(std::string_view, float& v) override { values.emplace_back(v); }
  void String(std::string_view, std::string& v) override { values.emplace_back(v); }
  void Enum(std::string_view, int& v, const EnumInfo&) override {
    values.emplace_back(EnumValue{v});
  }
  void Vec2(std::string_view, glm::vec2& v) override { values.emplace_back(v); }
  void Vec3(std::string_view, glm::vec3& v) override { values.emplace_back(v); }
  void Vec4(std::string_view, glm::vec4& v) override { values.emplace_back(v); }
  void Quat(std::string_view, glm::quat& v) override { values.emplace_back(v); }
  void Colour(std::string_view, Color& v) override { values.emplace_back(v); }
  void Curve(std::string_view, EasingCurve& v) override { values.emplace_back(v); }
  void Reference(std::string_view, RefBase& v, const RefTarget&) override {
    values.emplace_back(RefValue{v.object()});
  }
  void Asset(std::string_view, AssetKind, AssetRefBase& asset) override {
    values.emplace_back(AssetValue{asset});
  }
  void Data(std::string_view, DataRefBase& ref, const DataTarget&) override {
    values.emplace_back(ref);
  }
  void Event(std::string_view, AuthoredEvent& v) override { values.emplace_back(v); }
  void Record(std::string_view, RecordAccess& record) override {
    Recorder inner;
    record.Describe(inner);
    values.emplace_back(std::make_shared<Nested>(Nested{std::move(inner.values)}));
  }
  void Array(std::string_view name, ArrayAccess& array) override {
    Recorder inner;
    for (size_t i = 0; i < array.size(); ++i) array.VisitElement(inner, i, name);
    values.emplace_back(std::make_shared<Nested>(Nested{std::move(inner.values)}));
  }
};

// Writes recorded values into a fresh instance, in the same order, remapping references.
class Writer final : public Fields {
 public:
  Writer(const std::vector<FieldValue>& values, const Remap& remap)
      : values_(values), remap_(remap) {}

  void Bool(std::string_view, bool& v) override { v = Next<bool>(); }
  void Int(std::string_view, int32_t& v) override { v = Next<int32_t>(); }
  void Int64(std::string_view, int64_t& v) override { v = Next<int64_t>(); }
  void Float(std::string_view, float& v) override { v = Next<float>(); }
  void String(std::string_view, std::string& v) override { v = Next<std::string>(); }
  void Enum(std::string_view, int& v, const EnumInfo&) override { v = Next<EnumValue>().value; }
  void Vec2(std::string_view, glm::vec2& v) override { v = Next<glm::vec2>(); }
  void Vec3(std::string_view, glm::vec3& v) override { v = Next<glm::vec3>(); }
  void Vec4(std::string_view, glm::vec4& v) override { v = Next<glm::vec4>(); }
  void Quat(std::string_view, glm::quat& v) override { v = Next<glm::quat>(); }
  void Colour(std::string_view, Color& v) override { v = Next<Color>(); }
  void Curve(std::string_view, EasingCurve& v) override { v = Next<EasingCurve>(); }
  void Reference(std::string_view, RefBase& v, const RefTarget&) override {
    v.SetObject(Mapped(Next<RefValue>().target));
  }
  void Asset(std::string_view, AssetKind, AssetRefBase& asset) override {
    asset = Next<AssetValue>().asset;
  }
  void Data(std::string_view, DataRefBase& ref, const DataTarget&) override {
    ref = Next<DataRefBase>();
  }
  void Event(std::string_view, AuthoredEvent& v) override {
    v = Next<AuthoredEvent>();
    for (AuthoredCall& call : v.calls()) {
      call.target.SetObject(Mapped(call.target.object()));
      for (EventArg& a : call.args) {
        if (auto* r = std::get_if<Ref<Object>>(&a)) r->SetObject(Mapped(r->object()));
      }
    }
  }
  void Record(std::string_view, RecordAccess& record) override {
    Writer inner(Next<std::shared_ptr<Nested>>()->values, remap_);
    record.Describe(inner);
  }
  void Array(std::string_view name, ArrayAccess& array) override {
    const Nested& n = *Next<std::shared_ptr<Nested>>();
    array.resize(n.values.size());
    Writer inner(n.values, remap_);
    for (size_t i = 0; i < n.values.size(); ++i) array.VisitElement(inner, i, name);
  }

 private:
  template <class T>
  const T& Next() {
    if (next_ >= values_.size()) throw Mismatch{};
    const T* v = std::get_if<T>(&values_[next_++]);
    if (!v) throw Mismatch{};
    return *v;
  }
  Object* Mapped(Object* o) const {
    if (!o) return nullptr;
    auto it = remap_.find(o);
    return it == remap_.end() ? o : it->second;
  }

  const std::vector<FieldValue>& values_;
  const Remap& remap_;
  size_t next_ = 0;
};

struct Pair {
  Component* original;
  Component* copy;
};

SceneObject& CopyTree(Scene& scene, const SceneObject& original, Transform* parent, Remap& remap,
                      std::vector<Pair>& pairs) {
  SceneObject& copy = scene.CreateObject(original.name(), parent);
  remap[&original] = &copy;
  remap[&original.transform()] = &copy.transform();
  copy.SetLayer(original.layer());
  const Transform& from = original.transform();
  copy.transform().SetLocalPosition(from.localPosition());
  copy.transform().SetLocalRotation(from.localRotation());
  copy.transform().SetLocalScale(from.localScale());
  for (const auto& c : original.components()) {
    if (!c->alive()) continue;
    // Every attached component has a registered type (AddComponent refuses others).
    Component* made = copy.AddComponentByName(c->type().name);
    made->SetEnabled(c->enabled());
    remap[c.get()] = made;
    pairs.push_back({c.get(), made});
  }
  for (int i = 0; i < from.childCount(); ++i) {
    const SceneObject& child = from.GetChild(i)->object();
    if (child.alive()) CopyTree(scene, child, &copy.transform(), remap, pairs);
  }
  if (!original.activeSelf()) copy.SetActive(false);
  return copy;
}

}  // namespace

SceneObject& ObjectCopier::Copy(Scene& scene, const SceneObject& original, Transform* parent) {
  Remap remap;
  std::vector<Pair> pairs;
  // Built as a root and placed afterwards: a parent inside the original's tree would otherwise
  // make the copy part of the tree being copied, and the copy would never end.
  SceneObject& root = CopyTree(scene, original, nullptr, remap, pairs);
  if (parent) root.transform().SetParent(parent, false);
  // Fields after the whole tree exists, so references anywhere in it can be remapped.
  for (const Pair& p : pairs) {
    Recorder recorder;
    p.original->Describe(recorder);
    Writer writer(recorder.values, remap);
    try {
      p.copy->Describe(writer);
    } catch (const Mismatch&) {
      Log::Error("Instantiate: the fields of " + std::string(p.original->typeName()) + " on '" +
                 p.original->name() +
                 "' could not be copied (its Describe lists other fields "
                 "on the copy)");
    }
  }
  return root;
}

}  // namespace platform

// Reflection. Every authored type (component, plain record or data asset) has one
// Describe(Fields&) that lists its editor-set fields by their exact names and the methods that
// authored events may call:
//
//   void Describe(Fields& f) override {
//     f.Field("speed", speed);
//     f.Field("hitPos", _hitPos);          // Ref<Transform>, "#id" or "#id/Child" in a file
//     f.Field("onDestroyed", onDestroyed); // AuthoredEvent
//     f.Method("Spawn3DCurrency", &BlockBehaviour::Spawn3DCurrency);
//   }
//
// The one description drives loading from JSON, Instantiate, authored events and the debug
// dump: each is a Fields visitor. Enums are named through PL_ENUM.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/authored_event.h"
#include "platform/core/color.h"
#include "platform/core/easing_curve.h"
#include "platform/core/layer_mask.h"
#include "platform/core/ref.h"

namespace platform {

class SceneObject;
class Transform;
class Component;
class Fields;

/// Names of an enum's values, for data files ("Rate") and dumps.
struct EnumInfo {
  std::string_view typeName;
  std::vector<std::pair<std::string_view, int>> values;
  const std::pair<std::string_view, int>* FindByName(std::string_view name) const;
  const std::pair<std::string_view, int>* FindByValue(int value) const;
};

template <class E>
struct EnumNames;  // specialised by PL_ENUM

/// Declares the names of an enum, at namespace scope next to it:
///   PL_ENUM(StatTypes, {"Rate", StatTypes::Rate}, {"Year", StatTypes::Year})
#define PL_ENUM(E, ...)                                                                          \
  template <>                                                                                    \
  struct platform::EnumNames<E> {                                                                \
    static const platform::EnumInfo& Get() {                                                     \
      static const platform::EnumInfo info = [] {                                                \
        platform::EnumInfo i{#E, {}};                                                            \
        for (auto [n, v] : std::initializer_list<std::pair<std::string_view, E>>{__VA_ARGS__}) { \
          i.values.emplace_back(n, static_cast<int>(v));                                         \
        }                                                                                        \
        return i;                                                                                \
      }();                                                                                       \
      return info;                                                                               \
    }                                                                                            \
  };

/// What a reference field may point at.
struct RefTarget {
  enum class Kind { Object, Transform, Component } kind;
  std::string_view typeName;  // for messages
  /// True when `o` is of the field's type (a component type, an interface, a transform...).
  bool (*accepts)(Object* o);
  /// For a component field given just "#id": the first fitting component on that object.
  Object* (*fromObject)(SceneObject& o);
};

/// Type-erased access to an array field.
class ArrayAccess {
 public:
  virtual ~ArrayAccess() = default;
  virtual size_t size() const = 0;
  virtual void resize(size_t n) = 0;
  /// Visits element i as a field named `name` (the visitor's JSON pointer tells the index).
  virtual void VisitElement(Fields& f, size_t i, std::string_view name) = 0;
};

/// Type-erased nested record (a plain struct with Describe).
class RecordAccess {
 public:
  virtual ~RecordAccess() = default;
  virtual void Describe(Fields& f) = 0;
  virtual std::string_view typeName() const = 0;
};

/// What an authored call passes: its argument kinds.
enum class ArgKind { Bool, Int, Float, String, ObjectRef };

struct MethodInfo {
  std::string_view name;
  std::vector<ArgKind> params;
  /// Per parameter: what an object argument must be (null: anything, or not an object).
  std::vector<const RefTarget*> refTargets;
  /// Calls the method on `target` (which the registry guarantees is of the method's class).
  std::function<void(Object& target, const std::vector<EventArg>& args)> invoke;
};

class Fields {
 public:
  virtual ~Fields() = default;

  /// Lists one field; the kind follows from the member's type.
  template <class T>
  void Field(std::string_view name, T& value);
  /// Lists a method authored events may call (zero or more bool/int/float/string/object args).
  template <class C, class... A>
  void Method(std::string_view name, void (C::*method)(A...));

  // The visitor's side: one call per field kind.
  virtual void Bool(std::string_view name, bool& v) = 0;
  virtual void Int(std::string_view name, int32_t& v) = 0;
  virtual void Int64(std::string_view name, int64_t& v) = 0;
  virtual void Float(std::string_view name, float& v) = 0;
  virtual void String(std::string_view name, std::string& v) = 0;
  virtual void Enum(std::string_view name, int& v, const EnumInfo& info) = 0;
  virtual void Vec2(std::string_view name, glm::vec2& v) = 0;
  virtual void Vec3(std::string_view name, glm::vec3& v) = 0;
  virtual void Vec4(std::string_view name, glm::vec4& v) = 0;
  virtual void Quat(std::string_view name, glm::quat& v) = 0;
  virtual void Colour(std::string_view name, Color& v) = 0;
  virtual void Curve(std::string_view name, EasingCurve& v) = 0;
  virtual void Reference(std::string_view name, RefBase& v, const RefTarget& target) = 0;
  /// An asset by name (sprite, clip, font, material, mesh, prefab) and its catalogue handle.
  virtual void Asset(std::string_view name, AssetKind kind, AssetRefBase& asset) = 0;
  /// A layer mask; visitors that do not care see it as an int.
  virtual void Mask(std::string_view name, LayerMask& mask) { Int(name, mask.bits); }
  /// A data asset by name, loaded once through DataAssets.
  virtual void Data(std::string_view name, DataRefBase& ref, const DataTarget& target) = 0;
  virtual void Event(std::string_view name, AuthoredEvent& v) = 0;
  virtual void Record(std::string_view name, RecordAccess& record) = 0;
  virtual void Array(std::string_view name, ArrayAccess& array) = 0;
  /// Methods are of interest to the method collector only.
  virtual void Methods(const MethodInfo& method) { (void)method; }
};

/// A visitor that passes over every field: derive from it and override only the kinds a visit
/// is about (references, methods...).
class SkippingFields : public Fields {
 public:
  void Bool(std::string_view, bool&) override {}
  void Int(std::string_view, int32_t&) override {}
  void Int64(std::string_view, int64_t&) override {}
  void Float(std::string_view, float&) override {}
  void String(std::string_view, std::string&) override {}
  void Enum(std::string_view, int&, const EnumInfo&) override {}
  void Vec2(std::string_view, glm::vec2&) override {}
  void Vec3(std::string_view, glm::vec3&) override {}
  void Vec4(std::string_view, glm::vec4&) override {}
  void Quat(std::string_view, glm::quat&) override {}
  void Colour(std::string_view, Color&) override {}
  void Curve(std::string_view, EasingCurve&) override {}
  void Reference(std::string_view, RefBase&, const RefTarget&) override {}
  void Asset(std::string_view, AssetKind, AssetRefBase&) override {}
  void Data(std::string_view, DataRefBase&, const DataTarget&) override {}
  void Event(std::string_view, AuthoredEvent&) override {}
  void Record(std::string_view, RecordAccess&) override {}
  void Array(std::string_view, ArrayAccess&) override {}
};

}  // namespace platform

#include "platform/core/fields_impl.h"

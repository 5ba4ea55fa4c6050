// The templates behind Fields::Field and Fields::Method: they pick the visitor call from the
// member's type. Included by fields.h only.
#pragma once

namespace platform {

// Turns each line of a Describe into one virtual visitor call, chosen at compile time by a chain
// of type tests. Plain members reach the visitor by reference, so it can read or write them in
// place; enums go through an int copy, and vectors and records through small adapters that live on
// the stack for the length of the call. Those adapters call back into Fields::Field or the
// record's own Describe, which is how nesting works. Method packs a member function pointer into a
// MethodInfo whose parameter kinds, object targets and call wrapper all come from the same
// parameter list.
class Transform;
class SceneObject;

namespace fields_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsDataRef : std::false_type {};
template <class T>
struct IsDataRef<DataRef<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAssetName : std::false_type {};
template <AssetKind K>
struct IsAssetName<AssetName<K>> : std::true_type {
  // The kind is part of the member's type, so Field can pass it on without the Describe line
  // naming it.
  static constexpr AssetKind kind = K;
};

// Satisfied by a matching Describe alone, with no base class needed. Field tests it last, after
// the types that have a visitor call of their own.
template <class T>
concept Describable = requires(T& t, Fields& f) {
  t.Describe(f);
};

// Defined in fields.cpp: these need the full SceneObject and Transform.
Object* TransformOf(SceneObject& o);
Object* ObjectOf(SceneObject& o);
bool IsTransform(Object* o);
bool IsSceneObject(Object* o);
/// The first component on `o` that `accepts` takes, or nullptr.
Object* FindComponent(SceneObject& o, bool (*accepts)(Object*));
// A plain function, so that its address fits RefTarget::accepts. T may be an interface, since
// dynamic_cast can cross between bases; a null `o` gives false.
template <class T>
bool IsA(Object* o) {
  return dynamic_cast<T*>(o) != nullptr;
}

template <class T>
const RefTarget& RefTargetOf() {
  // One static per T, so its address stays valid for the whole run and MethodInfo can keep bare
  // pointers to it.
  static const RefTarget target = [] {
    if constexpr (std::is_same_v<T, Transform>) {
      return RefTarget{RefTarget::Kind::Transform, "Transform", &IsTransform, &TransformOf};
    } else if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
      // Ref<Object> is treated as Ref<SceneObject> here, unlike an `Object*` method parameter,
      // which has no target at all.
      return RefTarget{RefTarget::Kind::Object, "SceneObject", &IsSceneObject, &ObjectOf};
    } else {
      // The name is the implementation's raw type name; JsonFieldReader::ReadableTypeName can make
      // such a name readable. The lambda captures nothing, which lets it convert to the plain
      // function pointer.
      return RefTarget{RefTarget::Kind::Component, typeid(T).name(), &IsA<T>,
                       [](SceneObject& o) { return FindComponent(o, &IsA<T>); }};
    }
  }();
  return target;
}

template <class T>
class VectorAccess final : public ArrayAccess {
 public:
  explicit VectorAccess(std::vector<T>& v) : v_(v) {}
  size_t size() const override { return v_.size(); }
  void resize(size_t n) override { v_.resize(n); }
  // Goes back through Field with the element's own type, so vectors of vectors, records or
  // references need no extra code.
  void VisitElement(Fields& f, size_t i, std::string_view name) override { f.Field(name, v_[i]); }

 private:
  std::vector<T>& v_;
};

// std::vector<bool> has no references to its elements.
template <>
class VectorAccess<bool> final : public ArrayAccess {
 public:
  explicit VectorAccess(std::vector<bool>& v) : v_(v) {}
  size_t size() const override { return v_.size(); }
  void resize(size_t n) override { v_.resize(n); }
  void VisitElement(Fields& f, size_t i, std::string_view name) override {
    // The visitor gets a local copy, which must be written back afterwards or a loaded value would
    // be lost.
    bool b = v_[i];
    f.Bool(name, b);
    v_[i] = b;
  }

 private:
  std::vector<bool>& v_;
};

// Borrows the record and forwards to its Describe, so a plain struct needs neither a base class
// nor a virtual method.
template <class T>
class RecordOf final : public RecordAccess {
 public:
  explicit RecordOf(T& r) : r_(r) {}
  void Describe(Fields& f) override { r_.Describe(f); }
  std::string_view typeName() const override { return typeid(T).name(); }

 private:
  T& r_;
};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  // bool must be tested before the integral types, because it counts as one and would otherwise
  // become Int.
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else
    return ArgKind::ObjectRef;
}

/// What an object parameter (a pointer) accepts; null for `Object*` and the plain kinds.
template <class A>
const RefTarget* RefTargetOfArg() {
  using D = std::remove_cvref_t<A>;
  if constexpr (ArgKindOf<A>() != ArgKind::ObjectRef) {
    return nullptr;
  } else {
    using T = std::remove_cv_t<std::remove_pointer_t<D>>;
    if constexpr (std::is_same_v<T, Object>)
      return nullptr;
    else
      return &RefTargetOf<T>();
  }
}

// Unpacks one argument as the parameter's type and must branch exactly as ArgKindOf does. std::get
// throws when the argument holds another kind. A string_view parameter points into `arg`, so it
// lasts only as long as the argument list. An object of the wrong type, or an empty reference,
// arrives as nullptr.
template <class A>
decltype(auto) ArgValue(const EventArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return std::get<bool>(arg);
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return static_cast<D>(std::get<int>(arg));
  else if constexpr (std::is_floating_point_v<D>)
    return static_cast<D>(std::get<float>(arg));
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return D(std::get<std::string>(arg));
  else
    return dynamic_cast<D>(std::get<Ref<Object>>(arg).get());  // a pointer parameter
}

}  // namespace fields_detail

template <class T>
void Fields::Field(std::string_view name, T& value) {
  using namespace fields_detail;
  if constexpr (std::is_same_v<T, bool>)
    Bool(name, value);
  else if constexpr (std::is_same_v<T, int32_t>)
    Int(name, value);
  else if constexpr (std::is_same_v<T, int64_t>)
    Int64(name, value);
  else if constexpr (std::is_same_v<T, float>)
    Float(name, value);
  else if constexpr (std::is_same_v<T, std::string>)
    String(name, value);
  else if constexpr (std::is_enum_v<T>) {
    // The visitor works on an int copy, and the result is cast back whether or not it changed.
    // Without a PL_ENUM for T this does not compile.
    int v = static_cast<int>(value);
    Enum(name, v, EnumNames<T>::Get());
    value = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, glm::vec2>)
    Vec2(name, value);
  else if constexpr (std::is_same_v<T, glm::vec3>)
    Vec3(name, value);
  else if constexpr (std::is_same_v<T, glm::vec4>)
    Vec4(name, value);
  else if constexpr (std::is_same_v<T, glm::quat>)
    Quat(name, value);
  else if constexpr (std::is_same_v<T, Color>)
    Colour(name, value);
  else if constexpr (std::is_same_v<T, EasingCurve>)
    Curve(name, value);
  else if constexpr (std::is_same_v<T, AuthoredEvent>)
    Event(name, value);
  else if constexpr (IsRef<T>::value)
    Reference(name, value, RefTargetOf<typename IsRef<T>::Target>());
  else if constexpr (IsAssetName<T>::value)
    Asset(name, IsAssetName<T>::kind, value);
  else if constexpr (std::is_same_v<T, LayerMask>)
    Mask(name, value);
  else if constexpr (IsDataRef<T>::value) {
    using D = typename IsDataRef<T>::Target;
    // `accepts` and `create` carry D's type through the type-erased Data call. `create` hands over
    // a bare new object that the caller has to take charge of, and D needs a default constructor.
    static const DataTarget target{
        typeid(D).name(), [](const DataAsset* a) { return dynamic_cast<const D*>(a) != nullptr; },
        []() -> DataAsset* { return new D(); }};
    Data(name, value, target);
  } else if constexpr (IsVector<T>::value) {
    VectorAccess<typename IsVector<T>::Element> access(value);
    Array(name, access);
  } else if constexpr (Describable<T>) {
    RecordOf<T> access(value);
    Record(name, access);
  } else {
    // The condition depends on T, so it fires only when an unsupported member type is really used;
    // int16_t or double, for example, end up here.
    static_assert(sizeof(T) == 0, "Fields::Field: this member type has no field kind");
  }
}

template <class C, class... A>
void Fields::Method(std::string_view name, void (C::*method)(A...)) {
  using namespace fields_detail;
  MethodInfo info;
  info.name = name;
  info.params = {ArgKindOf<A>()...};
  info.refTargets = {RefTargetOfArg<A>()...};
  // Captures only the member pointer; the object comes with each call. at() throws if too few
  // arguments are passed, while surplus ones are ignored.
  info.invoke = [method](Object& target, const std::vector<EventArg>& args) {
    // Unchecked downcast: the caller must already know that the target is a C.
    auto& self = static_cast<C&>(target);
    [&]<size_t... I>(std::index_sequence<I...>) { (self.*method)(ArgValue<A>(args.at(I))...); }
    (std::index_sequence_for<A...>{});
  };
  // `info` is a local, so a visitor that wants to keep it must copy it.
  Methods(info);
}

}  // namespace platform

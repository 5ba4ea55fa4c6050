// The registry of component and record types by name: data files name types ("BlockBehaviour"),
// Instantiate makes copies, authored events find methods. Each game library registers its types
// once at start-up (a Register…Types() function per library, called by the app and by tests).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/hooks.h"

namespace platform {

class Component;

struct ComponentType {
  std::string name;
  std::type_index type;
  uint8_t hookMask = 0;
  std::function<std::unique_ptr<Component>()> make;
  std::function<bool(const Component&)> isInstance;
  std::vector<MethodInfo> methods;  // collected from Describe on a fresh instance
  /// Where the component index lists it: its own type, then each registered base it derives from.
  std::vector<std::type_index> indexKeys;
  const MethodInfo* FindMethod(std::string_view method) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  /// Registers component type T under `name` (safe to call again with the same pair).
  template <class T>
  void RegisterComponent(std::string name);
  /// Registers a base class (abstract or not) the component index lists components by
  /// (Collider, Renderer, Graphic). Register bases before any component is made.
  template <class B>
  void RegisterBase();

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  /// Methods of SceneObject that events may call (SetActive).
  const std::vector<MethodInfo>& objectMethods() const { return objectMethods_; }

 private:
  TypeRegistry();
  void Add(ComponentType type);
  struct BaseType {
    std::type_index type;
    std::function<bool(const Component&)> isInstance;
  };
  void AddBase(const BaseType& base);
  void AddBaseKeys(ComponentType& t, const Component& probe) const;
  std::vector<BaseType> bases_;
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  std::vector<MethodInfo> objectMethods_;
};

/// Collects the methods a Describe lists (and ignores the fields).
std::vector<MethodInfo> CollectMethods(const std::function<void(Fields&)>& describe);

template <class T>
void TypeRegistry::RegisterComponent(std::string name) {
  if (Find(std::type_index(typeid(T)))) return;
  ComponentType t{std::move(name),
                  std::type_index(typeid(T)),
                  HookMaskOf<T>(),
                  [] { return std::unique_ptr<Component>(new T()); },
                  [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                  {},
                  {}};
  T probe;
  t.methods = CollectMethods([&](Fields& f) { probe.Describe(f); });
  t.indexKeys.push_back(t.type);
  AddBaseKeys(t, probe);
  Add(std::move(t));
}

template <class B>
void TypeRegistry::RegisterBase() {
  AddBase({std::type_index(typeid(B)),
           [](const Component& c) { return dynamic_cast<const B*>(&c) != nullptr; }});
}

}  // namespace platform

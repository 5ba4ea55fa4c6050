// SceneObject: a named thing in the scene with a transform and an ordered list of components.
// Objects are made and destroyed only through their Scene, which owns them.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/hooks.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

class Component;
class Scene;
struct ComponentType;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  /// Layer 0–31 (names in assets/data/layers.json); physics queries filter on it.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return active_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const;
  /// Bumped whenever any scene's tree switches or moves: a component keeps its object's
  /// activeInHierarchy against it without looking at the object or its scene.
  static uint64_t anyHierarchyChangeCount() { return anyHierarchyChanges_; }
  /// Switching off ends the routines of every component below; switching on runs pending
  /// OnCreate hooks.
  void SetActive(bool active);

  /// Kept when another level loads (applies to the root of its tree).
  void KeepAcrossLoads() { keepAcrossLoads_ = true; }
  bool keptAcrossLoads() const { return keepAcrossLoads_; }

  // A component that cannot be added — its type is not registered with the TypeRegistry, or
  // this object is destroyed — is not added, by any of the three: each throws std::logic_error
  // naming the object and the type. From a hook, the engine logs that and the frame goes on.

  /// Adds a component of type T (its OnCreate runs now when the object is active).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// Adds a component made by the type registry from its registered name ("Rigidbody"); never
  /// null.
  Component* AddComponentByName(std::string_view typeName);
  /// Adds `c`, made by `type.make()` and already filled in (the loader reads and checks a file
  /// into its components before the level is built).
  Component& AddMadeComponent(std::unique_ptr<Component> c, const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  static bool IsDestroyed(const Component& c);  // out of line: Component is incomplete here
  SceneObject(Scene& scene, std::string name);
  /// The registered type of `type`, or a std::logic_error naming it.
  const ComponentType& RequireType(const std::type_info& type) const;
  Component& Attach(std::unique_ptr<Component> c, const ComponentType& type);
  void RemoveDestroyedComponents();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool active_ = true;
  // activeInHierarchy as last worked out, valid while the scene's hierarchy change count is the
  // one seen: every frame asks it of every renderer and hook, and trees rarely change.
  mutable bool activeInHierarchy_ = true;
  mutable uint64_t activeSeenAt_ = ~uint64_t{0};
  bool keepAcrossLoads_ = false;
  bool destroyed_ = false;
  static inline uint64_t anyHierarchyChanges_ = 0;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  const ComponentType& type = RequireType(typeid(T));
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  Attach(std::move(c), type);
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (IsDestroyed(*c)) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (IsDestroyed(*c)) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (auto* c = t->object().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (int i = 0; i < transform_.childCount(); ++i) {
    if (auto* c = transform_.GetChild(i)->object().GetComponentInChildren<T>(includeInactive)) {
      return c;
    }
  }
  return nullptr;
}

}  // namespace platform

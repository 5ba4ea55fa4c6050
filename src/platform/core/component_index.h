// ComponentIndex: the scene's live components by registered type and registered base type, in
// creation order, and the notices systems get when one is added, removed, enabled, disabled, or
// its object switched on or off. Systems keep their own acceleration (Bullet's worlds, draw lists)
// in step with these notices instead of walking the scene or being called from game hooks.
//
// Notices:
// - Added when the component is attached. For a loaded level or a copy its fields and references
//   are set afterwards, in the same call: act on them in the system's phase, not in the notice.
// - Removed when it is destroyed (after its OnDestroy); its memory stays until the frame ends.
// - Enabled / Disabled when its enabled flag changes, Activated / Deactivated when its object
//   becomes active or inactive in the hierarchy (itself or a parent switched, or moved).
// A listener subscribed to a type and to its base hears a notice once for each.
#pragma once

#include <cstdint>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;

enum class ComponentEvent : uint8_t { Added, Removed, Enabled, Disabled, Activated, Deactivated };
const char* ComponentEventName(ComponentEvent e);

class ComponentListener {
 public:
  virtual ~ComponentListener() = default;
  virtual void OnComponentEvent(Component& component, ComponentEvent event) = 0;
};

class ComponentIndex {
 public:
  /// Components of type T (a registered component or base type), in creation order, active or
  /// not. Ones destroyed this frame stay listed until it ends: test alive().
  template <class T>
  std::span<Component* const> All() const {
    return All(std::type_index(typeid(T)));
  }
  std::span<Component* const> All(std::type_index type) const;
  /// The live components of type T, on active objects and enabled unless `includeInactive`.
  template <class T>
  void Collect(std::vector<T*>& out, bool includeInactive = false) const;

  /// Calls `f(T&)` for each live component of type T on an active object, enabled or not (what
  /// Scene::FindObjectsOfType lists), in creation order, without a scan of the scene or a list.
  template <class T, class F>
  void ForEachOnActiveObject(F&& f) const;

  /// Notices for components of type T (and of types derived from it) go to `listener`.
  template <class T>
  void Subscribe(ComponentListener& listener) {
    Subscribe(std::type_index(typeid(T)), listener);
  }
  void Subscribe(std::type_index type, ComponentListener& listener);
  /// From every type; safe to call from inside a notice.
  void Unsubscribe(ComponentListener& listener);

  // Used by the scene.
  void Add(Component& c);
  void Notify(Component& c, ComponentEvent e);
  /// Drops destroyed components, before their memory goes.
  void Compact();

 private:
  struct Bucket {
    std::vector<Component*> items;
    std::vector<ComponentListener*> listeners;
  };
  static bool Keep(const Component& c, bool includeInactive);
  static bool OnActiveObject(const Component& c);
  std::unordered_map<std::type_index, Bucket> buckets_;
};

template <class T>
void ComponentIndex::Collect(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : All<T>()) {
    if (Keep(*c, includeInactive)) out.push_back(static_cast<T*>(c));
  }
}

template <class T, class F>
void ComponentIndex::ForEachOnActiveObject(F&& f) const {
  for (Component* c : All<T>()) {
    if (OnActiveObject(*c)) f(*static_cast<T*>(c));
  }
}

}  // namespace platform

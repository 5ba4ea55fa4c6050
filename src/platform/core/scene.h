// Scene: owns every scene object, makes and copies them, destroys them (at the end of the frame
// or at once), finds them, and keeps the per-hook lists the frame loop walks. Objects marked to
// be kept survive a level load; everything else goes with the level.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_index.h"
#include "platform/core/hooks.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_feed.h"

namespace platform {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  /// Live components by type, and the notices systems listen to.
  ComponentIndex& componentIndex() { return index_; }
  const ComponentIndex& componentIndex() const { return index_; }
  /// Which watched transforms moved (for systems that mirror poses, such as physics).
  TransformFeed& transformFeed() { return feed_; }
  /// Grows whenever an object is re-parented or switched on or off, so a system that caches
  /// what lies above a component (physics: a collider's body) knows to look again.
  uint64_t hierarchyChangeCount() const { return hierarchyChanges_; }

  /// A new empty object, a root unless `parent` is given.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A deep copy of `original` and its children; references inside the copied tree point at the
  /// copies, references outside it are kept. OnCreate runs for the copies after all exist.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                           Transform* parent = nullptr);

  /// Destroys the object and its children at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  /// Destroys now: OnDestroy runs and Refs test false at once; memory goes at the end of the frame.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

  /// The first component of type T, on an active object unless `includeInactive`.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  /// The first live root object with this name, or nullptr.
  SceneObject* Find(std::string_view name) const;
  /// Every live root object, in creation order.
  void GetRootObjects(std::vector<SceneObject*>& out) const;
  /// Live objects (destroyed ones count no more, even before their memory goes).
  size_t objectCount() const;

  // Used by the engine's frame loop.
  void RunFirstFrames();
  void RunHook(Hook hook);
  void FlushDestroyed();
  /// Destroys every object not kept across loads (OnDestroy runs), ahead of a level load.
  void UnloadLevel();
  /// Runs OnCreate for the components of a freshly built tree (a load or an Instantiate).
  void RunCreate(SceneObject& root);
  /// Defers OnCreate while a tree is being built, so references can be set first.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch() { --batchDepth_; }
  bool inBatch() const { return batchDepth_ > 0; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  SceneObject& InstantiateAt(const SceneObject& original, Transform* parent,
                             const glm::vec3* position, const glm::quat* rotation);
  void OnComponentAttached(Component& c);
  /// The object was switched on or off or moved in the tree: switching on runs pending OnCreate,
  /// switching off ends the routines of every component below.
  void OnHierarchyChanged(SceneObject& o, bool wasActive);
  void CreatePending(SceneObject& o);
  void OnEnabledChanged(Component& c);
  /// Tells the index of every component below `o` that its object became active or inactive.
  void NotifyActivation(SceneObject& o, ComponentEvent e);
  void StopRoutinesBelow(SceneObject& o);
  void KillObject(SceneObject& o);
  void KillComponent(Component& c);
  static void CallHook(Component& c, Hook hook);

  Engine& engine_;
  ComponentIndex index_;
  TransformFeed feed_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> hookLists_[7];
  std::vector<Component*> pendingFirstFrame_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  uint64_t nextCreationOrder_ = 1;
  uint64_t hierarchyChanges_ = 0;
  int batchDepth_ = 0;
  bool dirty_ = false;  // something was killed: lists need compaction
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
    o->GetComponents<T>(out);
  }
}

}  // namespace platform

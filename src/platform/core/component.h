// Component: a piece of behaviour or data on a scene object.
//
// Life cycle (written once, here):
// - OnCreate runs when the component is made on an active object (for a loaded level or an
//   Instantiate, after every object of it exists and its references are set; all OnCreate calls
//   of a load run before any OnFirstFrame). On an inactive object it waits for the first
//   activation.
// - OnFirstFrame runs once, just before the component's first OnPhysicsStep or OnFrame.
// - OnPhysicsStep / OnFrame / OnAfterAnimation / OnDrawDebug run each step or frame for enabled
//   components of active objects, in creation order (see engine.h for the frame order).
// - OnDestroy runs when the component or its object is destroyed, if OnCreate had run.
// Routines started on a component end when it is destroyed or its object is switched off.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/hooks.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Transform;
class Fields;
class Engine;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  /// The registered type name ("PlayerBehaviour"), used in logs and data files.
  std::string_view typeName() const { return typeName_; }
  /// The registered type (every attached component has one).
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  /// Switching tells the systems listening for this type (see component_index.h).
  void SetEnabled(bool on);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && !destroyed_ && objectActive(); }
  /// Its object's activeInHierarchy, kept here: a frame asks it of every hook and renderer, and
  /// the answer only changes when a tree does.
  bool objectActive() const;

  // Lookups on the same object, its parents or its children (interfaces included).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines owned by this component (see routine.h).
  /// Runs the routine's first step now, inside this call; returns its handle (empty when the
  /// object is inactive or the routine ended in its first step).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);  // an empty handle is fine
  void StopAllRoutines();
  /// Calls the method named `method` (one listed in Describe) after `delaySeconds` of game time.
  void Invoke(std::string_view method, float delaySeconds);

  /// Lists the fields data files may set and the methods authored events may call.
  virtual void Describe(Fields& fields);
  /// True for a component that only changes how things are drawn (never what happens); the
  /// scene dump, and so the state hash, leaves it out so adding one changes no run's state.
  virtual bool drawingOnly() const { return false; }

  // Hooks. Override only what the class needs: the loop skips the rest (see hooks.h).
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterAnimation() {}
  virtual void OnDestroy() {}
  virtual void OnDrawDebug() {}

  uint8_t hookMask() const { return hookMask_; }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::string_view typeName_;
  uint8_t hookMask_ = 0;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate has run
  bool firstFrameDone_ = false;
  bool destroyed_ = false;
  mutable bool objectActive_ = false;
  mutable uint64_t objectActiveAt_ = ~uint64_t{0};  // the change count it was seen at
  uint64_t creationOrder_ = 0;
  int routineCount_ = 0;  // running routines owned here, so switching off skips the scan
};

}  // namespace platform

#include "platform/core/scene_object.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace platform

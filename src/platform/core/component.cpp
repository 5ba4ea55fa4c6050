/*
 * Carries a component's requests outward through object_: enabled changes go to the scene,
 * routines and delayed calls to the engine's scheduler. These paths need object_ to be set, and
 * only SetEnabled tests it for null.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::objectActive() const {
  // The count is shared by all hierarchies, so a change in any tree makes the next call ask the
  // object again; otherwise the cached answer is returned.
  const uint64_t changes = SceneObject::anyHierarchyChangeCount();
  if (objectActiveAt_ != changes) {
    objectActive_ = object_->activeInHierarchy();
    objectActiveAt_ = changes;
  }
  return objectActive_;
}

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The flag is set first, so the scene sees the new state.
  if (object_ && !destroyed_) object_->scene().OnEnabledChanged(*this);
}

void Component::Describe(Fields&) {}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !object_->activeInHierarchy()) {
    Log::Warning("A routine could not be started on '" + object_->name() + "' (" +
                 std::string(typeName_) + "): the object is inactive or destroyed");
    return {};
  }
  return object_->scene().engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (handle) object_->scene().engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  // The owned count spares the scheduler call when nothing runs.
  if (routineCount_ > 0) object_->scene().engine().routines().StopAllOwnedBy(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The method is looked up now, so a wrong name, or one that takes parameters, is logged at the
  // call and nothing is scheduled.
  const MethodInfo* info = type_ ? type_->FindMethod(method) : nullptr;
  if (!info || !info->params.empty()) {
    Log::Error("Invoke: '" + std::string(typeName_) + "' on '" + object_->name() +
               "' has no method '" + std::string(method) + "' without arguments");
    return;
  }
  auto call = info->invoke;
  object_->scene().engine().routines().Delay(*this, delaySeconds,
                                             [this, call] { call(*this, {}); });
}

}  // namespace platform

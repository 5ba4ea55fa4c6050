/*
 * Builds a scene object's component list and answers whether the object is active in its tree.
 * Each way of adding a component ends in Attach, which fills in the component's links, stores it
 * and only then tells the scene. The active state is cached against the scene's hierarchy change
 * count, so SetActive reads the old answer, flips the flag and then reports to the scene.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/services/log.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject::SetLayer: layer " + std::to_string(layer) + " of '" + name_ +
               "' is outside 0-31");
    return;
  }
  layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
  // Switching an object or moving it in the tree bumps the count before anyone asks again.
  const uint64_t changes = scene_.hierarchyChangeCount();
  if (activeSeenAt_ == changes) return activeInHierarchy_;
  bool active = true;
  // Starts at the object itself and stops at the first inactive one: an active object under an
  // inactive parent gives false after two steps.
  for (const Transform* t = &transform_; t && active; t = t->parent()) active = t->object().active_;
  activeInHierarchy_ = active;
  activeSeenAt_ = changes;
  return active;
}

void SceneObject::SetActive(bool active) {
  if (active == active_) return;
  // Taken before the flag flips, since the walk reads active_ and the old state could not be
  // worked out afterwards.
  const bool wasActive = activeInHierarchy();
  active_ = active;
  scene_.OnHierarchyChanged(*this, wasActive);
}

Component* SceneObject::AddComponentByName(std::string_view typeName) {
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    throw std::logic_error("AddComponent: '" + name_ + "' cannot take '" + std::string(typeName) +
                           "': no component type is registered by that name");
  }
  return &Attach(type->make(), *type);
}

Component& SceneObject::AddMadeComponent(std::unique_ptr<Component> c, const ComponentType& type) {
  return Attach(std::move(c), type);
}

const ComponentType& SceneObject::RequireType(const std::type_info& type) const {
  if (const ComponentType* t = TypeRegistry::Get().Find(std::type_index(type))) return *t;
  throw std::logic_error("AddComponent: '" + name_ + "' cannot take " + type.name() +
                         ": not a registered component type (register it at start-up)");
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
  if (destroyed_) {
    // Nothing to add it to, and no hook list may keep it.
    throw std::logic_error("AddComponent: '" + name_ + "' is destroyed; " + type.name +
                           " is not added");
  }
  c->object_ = this;
  // Kept as a pointer, so the type must outlive the component; registry entries are held by
  // unique_ptr and stay put as more are added.
  c->type_ = &type;
  c->typeName_ = type.name;
  c->hookMask_ = type.hookMask;
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_.OnComponentAttached(ref);
  return ref;
}

bool SceneObject::IsDestroyed(const Component& c) { return c.destroyed_; }

void SceneObject::RemoveDestroyedComponents() {
  // Survivors keep their order; the erased ones are freed here, so pointers to them must be gone
  // by now.
  components_.erase(
      std::remove_if(components_.begin(), components_.end(),
                     [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
      components_.end());
}

}  // namespace platform

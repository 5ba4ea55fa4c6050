/*
 * Files each component under the type keys its type lists and passes its events to the listeners
 * of those same keys. Add fills the buckets and then goes through Notify; All hands out a view of
 * one bucket. Nothing is erased while events are being told: dead components and nulled listener
 * slots stay until Compact, so walkers must test for both.
 */
#include "platform/core/component_index.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace platform {

const char* ComponentEventName(ComponentEvent e) {
  switch (e) {
    case ComponentEvent::Added:
      return "Added";
    case ComponentEvent::Removed:
      return "Removed";
    case ComponentEvent::Enabled:
      return "Enabled";
    case ComponentEvent::Disabled:
      return "Disabled";
    case ComponentEvent::Activated:
      return "Activated";
    case ComponentEvent::Deactivated:
      return "Deactivated";
  }
  return "?";
}

std::span<Component* const> ComponentIndex::All(std::type_index type) const {
  auto it = buckets_.find(type);
  if (it == buckets_.end()) return {};
  return it->second.items;
}

bool ComponentIndex::Keep(const Component& c, bool includeInactive) {
  if (!c.alive()) return false;
  return includeInactive || c.isActiveAndEnabled();
}

bool ComponentIndex::OnActiveObject(const Component& c) {
  return c.alive() && c.object().activeInHierarchy();
}

void ComponentIndex::Subscribe(std::type_index type, ComponentListener& listener) {
  // Makes the bucket if needed, so a listener can subscribe before the first component of that
  // type exists.
  auto& listeners = buckets_[type].listeners;
  if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) {
    listeners.push_back(&listener);
  }
}

void ComponentIndex::Unsubscribe(ComponentListener& listener) {
  for (auto& [type, bucket] : buckets_) {
    // Nulled, not erased: a notice being delivered may be walking this list.
    std::replace(bucket.listeners.begin(), bucket.listeners.end(), &listener,
                 static_cast<ComponentListener*>(nullptr));
  }
}

void ComponentIndex::Add(Component& c) {
  // Filed before the notice, so a listener that calls All on Added already finds the component.
  // The push may move the array, which invalidates spans taken earlier from All.
  for (std::type_index key : c.type().indexKeys) buckets_[key].items.push_back(&c);
  Notify(c, ComponentEvent::Added);
}

void ComponentIndex::Notify(Component& c, ComponentEvent e) {
  for (std::type_index key : c.type().indexKeys) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) continue;
    // By index and bounded: a listener may subscribe others while it is told (elements of the
    // map stay where they are when it grows).
    Bucket& bucket = it->second;
    // A listener added to this key during delivery hears only later events. Compact must not run
    // inside a notice, since it could shrink the list below n.
    const size_t n = bucket.listeners.size();
    for (size_t i = 0; i < n; ++i) {
      if (ComponentListener* l = bucket.listeners[i]) l->OnComponentEvent(c, e);
    }
  }
}

void ComponentIndex::Compact() {
  for (auto& [type, bucket] : buckets_) {
    auto& items = bucket.items;
    // Reads alive() through each pointer, so it has to run before the components are freed; the
    // survivors keep their creation order.
    items.erase(
        std::remove_if(items.begin(), items.end(), [](Component* c) { return !c->alive(); }),
        items.end());
    auto& ls = bucket.listeners;
    ls.erase(std::remove(ls.begin(), ls.end(), nullptr), ls.end());
  }
}

}  // namespace platform

// Pool<T>: hands out scene objects (T is SceneObject or a component type) copied from a template,
// reusing held ones that were handed back or, in a time-based pool, whose busy time has passed.
// The pool holds the objects, the scene owns them; Dispose (and the destructor) destroys the ones
// still in use. Frame thread only. Used by the currency display's icon and piece pools.
#pragma once

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "helpers/pooled_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace Velka::Helpers {

template <class T>
class Pool {
  static_assert(std::is_base_of_v<platform::SceneObject, T> ||
                    std::is_base_of_v<platform::Component, T>,
                "Pool<T>: T is a scene object or a component");

 public:
  /// One held object.
  struct PoolItem {
    platform::Ref<T> value;
    bool isInUse = false;
    /// Game time (scaled seconds since start) when the record was last written.
    float lastUseTime = 0;

    PoolItem() = default;
    PoolItem(platform::Ref<T> v, bool inUse) : value(std::move(v)), isInUse(inUse) { UpdateTime(); }
    /// A copy of `other`'s value with a new in-use flag, stamped now.
    PoolItem(const PoolItem& other, bool inUse) : PoolItem(other.value, inUse) {}
    void UpdateTime() { lastUseTime = Now(); }
  };

  Pool() = default;
  /// `duration`: busy seconds of game time after which a time-based pool reuses an object.
  Pool(T* templateObject, bool byTime, float duration)
      : workAccordingToTime(byTime), busyDuration(duration), _template(templateObject) {}
  ~Pool() { Dispose(); }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  Pool(Pool&& o) noexcept { *this = std::move(o); }
  Pool& operator=(Pool&& o) noexcept {
    if (this != &o) {
      Dispose();
      _list = std::exchange(o._list, {});
      _template = std::exchange(o._template, {});
      workAccordingToTime = o.workAccordingToTime;
      busyDuration = o.busyDuration;
    }
    return *this;
  }

  T* Template() const { return _template.get(); }
  void SetTemplate(T* t) { _template = t; }

  /// A free held object, or a new copy of the template; nullptr when neither exists.
  /// The object is marked in use; valid for the current call only (keep a Ref).
  T* GetAvailableObject();
  /// Marks `obj` free again. Throws std::invalid_argument for an object the pool does not hold.
  void SetObjectAvailable(T* obj);
  /// Destroys every object still in use, then forgets all of them.
  void Dispose();

  const std::vector<PoolItem>& items() const { return _list; }

  bool workAccordingToTime = false;
  float busyDuration = 0;

 private:
  static float Now() { return static_cast<float>(platform::Time::GameSeconds()); }
  static platform::SceneObject& ObjectOf(T& t) {
    if constexpr (std::is_base_of_v<platform::SceneObject, T>)
      return t;
    else
      return t.object();
  }
  bool IsFree(const PoolItem& item, float now) const {
    return !item.isInUse || (workAccordingToTime && now - item.lastUseTime > busyDuration);
  }

  std::vector<PoolItem> _list;
  platform::Ref<T> _template;
};

template <class T>
T* Pool<T>::GetAvailableObject() {
  // Destroyed objects go too: handing one out would give the caller a dead object.
  std::erase_if(_list, [](const PoolItem& item) { return !item.value; });
  if constexpr (std::is_base_of_v<IPooledObject<T>, T>) {
    // By index: an object may hand itself back (which rewrites its record) while this runs.
    for (size_t i = 0; i < _list.size(); ++i) {
      if (T* obj = _list[i].value.get()) obj->CheckAvailable(*this);
    }
  }
  const float now = Now();
  for (PoolItem& item : _list) {
    if (IsFree(item, now) && item.value) {
      item = PoolItem(item, true);
      return item.value.get();
    }
  }
  T* tmpl = _template.get();
  if (!tmpl) return nullptr;
  platform::SceneObject& copy = ObjectOf(*tmpl).scene().Instantiate(ObjectOf(*tmpl));
  T* made;
  if constexpr (std::is_base_of_v<platform::SceneObject, T>)
    made = &copy;
  else
    made = copy.GetComponent<T>();
  _list.emplace_back(platform::Ref<T>(made), true);
  return made;
}

template <class T>
void Pool<T>::SetObjectAvailable(T* obj) {
  for (PoolItem& item : _list) {
    if (obj && item.value.get() == obj) {
      item = PoolItem(item, false);
      return;
    }
  }
  throw std::invalid_argument("Pool::SetObjectAvailable: the object is not held by this pool");
}

template <class T>
void Pool<T>::Dispose() {
  for (PoolItem& item : _list) {
    if (item.isInUse) {
      if (T* obj = item.value.get()) ObjectOf(*obj).scene().Destroy(ObjectOf(*obj));
    }
  }
  _list.clear();
}

}  // namespace Velka::Helpers

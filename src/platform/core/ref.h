// Ref<T>: the only way to hold another scene object, transform or component across frames.
// It tests false once the target is destroyed; a raw pointer never outlives a call.
#pragma once

#include <cassert>
#include <type_traits>

#include "platform/core/object.h"

namespace platform {

/// Untyped part of a Ref, used by reflection to read and write references of any type.
class RefBase {
 public:
  Object* object() const { return Object::IsLive(id_) ? target_ : nullptr; }
  void SetObject(Object* o) {
    target_ = o;
    id_ = o ? o->id() : LiveId{};
  }
  explicit operator bool() const { return object() != nullptr; }

 protected:
  RefBase() = default;
  explicit RefBase(Object* o) { SetObject(o); }

 private:
  Object* target_ = nullptr;
  LiveId id_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(AsObject(p)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : RefBase(AsObject(static_cast<T*>(other.get()))) {}

  /// The target, or nullptr once it is destroyed.
  T* get() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object());  // the type was checked when the target was set
    } else {
      return dynamic_cast<T*>(object());
    }
  }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its target was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  static Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return p;
    } else {
      return dynamic_cast<Object*>(p);  // an interface such as IDamagable
    }
  }
};

}  // namespace platform

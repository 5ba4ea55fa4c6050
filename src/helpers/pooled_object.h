// IPooledObject: the contract of a pooled component that knows when it is done. Before every
// search the pool asks each held object to CheckAvailable, so it can hand itself back.
#pragma once

namespace Velka::Helpers {

template <class T>
class Pool;

template <class T>
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  /// Calls pool.SetObjectAvailable(itself) when the object is free again.
  virtual void CheckAvailable(Pool<T>& pool) = 0;
};

}  // namespace Velka::Helpers

// Base of everything a Ref can point at: scene objects, their transforms and components.
// Each live Object holds a slot in a process-wide liveness table; destroying it bumps the slot's
// generation, so every Ref to it tests false from then on.
#pragma once

#include <cstdint>

namespace platform {

/// Identity of a live Object: a slot in the liveness table and the generation it was given.
struct LiveId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const LiveId&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  LiveId id() const { return id_; }
  /// True until the object is destroyed (a destroyed object may still be in memory until the
  /// end of the frame).
  bool alive() const { return IsLive(id_); }

  static bool IsLive(LiveId id);

 protected:
  Object();
  /// For a transform: shares the id of the object it belongs to.
  explicit Object(LiveId shared) : id_(shared), ownsSlot_(false) {}
  /// Ends the liveness now (Refs test false at once), ahead of freeing the memory.
  void Kill();

 private:
  LiveId id_;
  bool ownsSlot_ = true;
};

}  // namespace platform

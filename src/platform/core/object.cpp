// The process-wide liveness table behind Object and Ref. One game thread: no locking.
#include "platform/core/object.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
  uint32_t generation = 0;
  bool live = false;
};

struct LivenessTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<uint32_t> free;
};

LivenessTable& Table() {
  static LivenessTable* table = new LivenessTable();  // never freed: Refs may outlive everything
  return *table;
}

}  // namespace

Object::Object() {
  LivenessTable& t = Table();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[slot];
  ++s.generation;
  if (s.generation == 0) ++s.generation;
  s.live = true;
  id_ = {slot, s.generation};
}

Object::~Object() { Kill(); }

void Object::Kill() {
  if (!ownsSlot_ || id_.generation == 0) return;
  LivenessTable& t = Table();
  Slot& s = t.slots[id_.slot];
  if (s.live && s.generation == id_.generation) {
    s.live = false;
    t.free.push_back(id_.slot);
  }
}

bool Object::IsLive(LiveId id) {
  if (id.generation == 0) return false;
  const LivenessTable& t = Table();
  if (id.slot >= t.slots.size()) return false;
  const Slot& s = t.slots[id.slot];
  return s.live && s.generation == id.generation;
}

}  // namespace platform

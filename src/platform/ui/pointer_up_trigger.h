// PointerUpTrigger: runs its listeners and authored calls when a press on its object (or on
// a child that accepts hits and has no control of its own) goes up, wherever the pointer
// is then (a press that turns into a scroll-view drag ends there too). The
// InterfaceEventSystem fires it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/authored_event.h"
#include "platform/core/component.h"

namespace platform {

class PointerUpTrigger : public Component {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  AuthoredEvent& onPointerUp() { return onPointerUp_; }

  /// Runs the listeners, then the authored calls (nothing when switched off).
  void Fire();

  void Describe(Fields& fields) override;

 private:
  std::vector<Listener> listeners_;
  AuthoredEvent onPointerUp_;
};

}  // namespace platform

// HapticsBackend: what a haptics device is asked to do. Every backend records each request it
// was given, in order, so tests can read them; the device-specific part is Feel(). Backends: the
// recorder (feels nothing) and the desktop controller rumble (platform/sdl/).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// The three kinds of feedback the game gives.
enum class HapticKind : uint8_t { SelectionTick, SoftImpact, RigidImpact };
const char* HapticKindName(HapticKind kind);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;

  /// Records `kind` and gives it to the device.
  void Perform(HapticKind kind) {
    performed_.push_back(kind);
    Feel(kind);
  }
  /// Every request performed, oldest first.
  const std::vector<HapticKind>& performed() const { return performed_; }
  void ClearPerformed() { performed_.clear(); }

 protected:
  /// The device's part; must not throw for a missing device (nothing is felt).
  virtual void Feel(HapticKind kind) = 0;

 private:
  std::vector<HapticKind> performed_;
};

}  // namespace platform

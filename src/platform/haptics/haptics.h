// Haptics: the game's haptic feedback — a light selection tick, a soft impact, a rigid impact —
// behind a global on/off switch (the game keeps the user's choice in the settings store and sets
// the switch at each level start). Switched off, nothing reaches the backend: nothing is felt or
// recorded. An engine system only so the backend lives and dies with its engine; game code calls
// the static front doors, which reach the current engine's Haptics.
#pragma once

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/haptics/haptics_backend.h"

namespace platform {

class Haptics final : public EngineSystem {
 public:
  explicit Haptics(std::unique_ptr<HapticsBackend> backend);

  std::string_view systemName() const override { return "Haptics"; }
  int order() const override { return SystemOrder::kAudio; }

  // Front doors for game code; each does nothing when the engine has no Haptics.
  static void SelectionTick();
  static void SoftImpact();
  static void RigidImpact();
  /// The global switch (on for a new engine).
  static void SetHapticsEnabled(bool on);
  static bool HapticsEnabled();
  /// The current engine's Haptics, or nullptr.
  static Haptics* Current();

  /// Gives `kind` to the backend when the switch is on.
  void Request(HapticKind kind);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  HapticsBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  bool enabled_ = true;
};

}  // namespace platform

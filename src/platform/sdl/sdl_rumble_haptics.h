// SdlRumbleHaptics: the desktop's haptics, rumbling the first attached game controller through
// SDL2 — a short light buzz for a selection tick, a soft thud, a strong one for a rigid impact.
// With no controller (or no controller support) nothing is felt and nothing fails; a controller
// plugged in later is found on the next request. Records every request like any backend.
#pragma once

#include "platform/haptics/haptics_backend.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL2's own name

namespace platform {

class SdlRumbleHaptics final : public HapticsBackend {
 public:
  SdlRumbleHaptics();
  ~SdlRumbleHaptics() override;
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  /// Whether SDL's controller support started (false: every request is only recorded).
  bool available() const { return initialised_; }
  /// Whether a controller is open now.
  bool hasController() const { return controller_ != nullptr; }
  /// Rumbles the device accepted (a controller without rumble accepts none).
  int rumblesStarted() const { return rumbles_; }

 protected:
  void Feel(HapticKind kind) override;

 private:
  /// Keeps `controller_` on an attached controller, opening the first one found.
  void FindController();

  bool initialised_ = false;
  _SDL_GameController* controller_ = nullptr;
  int rumbles_ = 0;
};

}  // namespace platform

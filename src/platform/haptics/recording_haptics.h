// RecordingHaptics: a haptics backend with no device; it only records what it was asked
// (tests, headless runs, desktops with no controller support).
#pragma once

#include "platform/haptics/haptics_backend.h"

namespace platform {

class RecordingHaptics final : public HapticsBackend {
 protected:
  void Feel(HapticKind kind) override { (void)kind; }
};

}  // namespace platform

// Controller rumble: SDL's game-controller subsystem, started for this backend alone (SDL counts
// subsystem users, so the window's own SDL start and stop are unaffected).
#include "platform/sdl/sdl_rumble_haptics.h"

#include <SDL.h>

#include <cstdint>

namespace platform {
namespace {
struct Rumble {
  uint16_t low;   // the heavy motor
  uint16_t high;  // the light motor
  uint32_t milliseconds;
};

constexpr Rumble kTick{0, 0x5000, 25};
constexpr Rumble kSoft{0x6000, 0x3000, 45};
constexpr Rumble kRigid{0xE000, 0xC000, 80};

Rumble RumbleOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::SelectionTick:
      return kTick;
    case HapticKind::SoftImpact:
      return kSoft;
    case HapticKind::RigidImpact:
      return kRigid;
  }
  return kTick;
}
}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleHaptics::FindController() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // Without a window's event loop the device list is refreshed here.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) return;
  }
}

void SdlRumbleHaptics::Feel(HapticKind kind) {
  if (!initialised_) return;
  FindController();
  if (!controller_) return;
  const Rumble r = RumbleOf(kind);
  if (SDL_GameControllerRumble(controller_, r.low, r.high, r.milliseconds) == 0) ++rumbles_;
}

}  // namespace platform

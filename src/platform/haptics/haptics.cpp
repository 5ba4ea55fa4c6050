// The haptics switch and front doors.
#include "platform/haptics/haptics.h"

#include <utility>

#include "platform/core/engine.h"

namespace platform {

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::SelectionTick:
      return "SelectionTick";
    case HapticKind::SoftImpact:
      return "SoftImpact";
    case HapticKind::RigidImpact:
      return "RigidImpact";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new kind lacks a case.
  return "?";
}

Haptics::Haptics(std::unique_ptr<HapticsBackend> backend) : backend_(std::move(backend)) {}

Haptics* Haptics::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<Haptics>() : nullptr;
}

void Haptics::Request(HapticKind kind) {
  // The test comes before Perform because Perform records as well as feels.
  if (enabled_) backend_->Perform(kind);
}

void Haptics::SelectionTick() {
  if (Haptics* h = Current()) h->Request(HapticKind::SelectionTick);
}

void Haptics::SoftImpact() {
  if (Haptics* h = Current()) h->Request(HapticKind::SoftImpact);
}

void Haptics::RigidImpact() {
  if (Haptics* h = Current()) h->Request(HapticKind::RigidImpact);
}

void Haptics::SetHapticsEnabled(bool on) {
  // With no current Haptics the choice is dropped, not remembered for a later engine.
  if (Haptics* h = Current()) h->SetEnabled(on);
}

bool Haptics::HapticsEnabled() {
  const Haptics* h = Current();
  // Reads false without a Haptics, although a new Haptics starts switched on.
  return h ? h->enabled() : false;
}

}  // namespace platform

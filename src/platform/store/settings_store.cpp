// The process-wide current settings store. The app (or a test fixture) owns the store and sets
// it here; game code reaches it through Current().
#include "platform/store/settings_store.h"

#include <stdexcept>

namespace platform {
namespace {

SettingsStore* current = nullptr;

}  // namespace

SettingsStore& SettingsStore::Current() {
  if (current == nullptr) {
    throw std::logic_error(
        "no settings store is set: the app or test fixture must call SettingsStore::SetCurrent "
        "before game code reads or writes settings");
  }
  return *current;
}

void SettingsStore::SetCurrent(SettingsStore* store) { current = store; }

}  // namespace platform

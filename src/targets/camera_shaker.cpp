// Finding the level's camera shaker.
#include "targets/camera_shaker.h"

#include <vector>

#include "platform/core/engine.h"

ICameraShaker* ICameraShaker::Find() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  // Objects are kept in creation order: the last one found is the newest handler.
  std::vector<ICameraShaker*> found;
  platform::Engine::Current().scene().FindObjectsOfType<ICameraShaker>(found);
  return found.empty() ? nullptr : found.back();
}

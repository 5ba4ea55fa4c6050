// Finding the level's character for targets that talk back to it.
#include "targets/run_character.h"

#include "platform/core/engine.h"

IRunCharacter* IRunCharacter::Find(platform::Ref<IRunCharacter>& cache) {
  if (cache || !platform::Engine::HasCurrent()) return cache.get();
  // A level without a character (a gallery, a test track) is searched once per frame, not once
  // per gate per frame.
  static const platform::Engine* missedIn = nullptr;
  static long long missedFrame = -1;
  static size_t missedObjectCount = 0;
  platform::Engine& engine = platform::Engine::Current();
  const long long frame = engine.clock().frameCount();
  const size_t objects = engine.scene().objectCount();
  if (missedIn == &engine && missedFrame == frame && missedObjectCount == objects) return nullptr;
  cache = engine.scene().FindObjectOfType<IRunCharacter>();
  if (!cache) {
    missedIn = &engine;
    missedFrame = frame;
    missedObjectCount = objects;
  }
  return cache.get();
}

// Finding the level's character for targets that talk back to it.
#include "targets/run_character.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

IRunCharacter* IRunCharacter::Find(platform::Ref<IRunCharacter>& cache) {
  // One look at the cache: an interface's Ref casts on every look, and a level's fighters ask
  // every frame.
  if (IRunCharacter* kept = cache.get()) return kept;
  if (!platform::Engine::HasCurrent()) return nullptr;
  // The index lists characters by their registered base: a level without one costs an empty
  // list, asked afresh every time.
  const auto characters = platform::Engine::Current().scene().componentIndex().All<IRunCharacter>();
  for (platform::Component* c : characters) {
    if (!c->alive() || !c->object().activeInHierarchy()) continue;
    cache = dynamic_cast<IRunCharacter*>(c);
    return cache.get();
  }
  return nullptr;
}

// Finding the level's character for targets that talk back to it.
#include "targets/run_character.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

IRunCharacter* IRunCharacter::Find(Cache& cache) {
  if (cache.component) return cache.character;
  if (!platform::Engine::HasCurrent()) return nullptr;
  // The index lists characters by their registered base: a level without one costs an empty
  // list, asked afresh every time.
  const auto characters = platform::Engine::Current().scene().componentIndex().All<IRunCharacter>();
  for (platform::Component* c : characters) {
    if (!c->alive() || !c->object().activeInHierarchy()) continue;
    auto* character = dynamic_cast<IRunCharacter*>(c);
    if (!character) continue;
    cache = {c, character};
    return character;
  }
  return nullptr;
}

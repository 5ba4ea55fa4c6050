// The level's run flags and their class-wide owner.
#include "levelflow/level_state.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"

// Keeps the run flags and the reference by which other code finds them. OnCreate registers the
// newest object, and GetInstance searches the scene only when that reference is empty and an
// engine exists. StartLevel and FinishLevel only raise flags, so repeated calls change nothing.
platform::Ref<LevelState> LevelState::instance;

LevelState* LevelState::GetInstance() {
  if (!instance && platform::Engine::HasCurrent()) {
    instance = platform::Engine::Current().scene().FindObjectOfType<LevelState>(true);
  }
  return instance.get();
}

void LevelState::OnCreate() { instance = this; }

void LevelState::StartLevel() { levelStarted = true; }

void LevelState::FinishLevel() { levelFinished = true; }

void LevelState::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("levelFinished", levelFinished);
  f.Field("levelStarted", levelStarted);
  f.Method("StartLevel", &LevelState::StartLevel);
  f.Method("FinishLevel", &LevelState::FinishLevel);
}

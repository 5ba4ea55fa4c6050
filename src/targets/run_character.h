// IRunCharacter: the player's character as targets see it: it takes a block's touch damage,
// hears that a gate changed a stat, and its position drives the gates' texture effect. Targets
// find the first active one in the level at run time and keep a Ref to it, so they build before
// the player does; the player's component only has to implement this (the component index lists
// it by this registered base).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "targets/damagable.h"

class IRunCharacter : public IDamagable {
 public:
  /// A gate changed a stat: the character plays its buff or debuff look and re-derives its run.
  virtual void OnStatChanges(bool isDebuff) = 0;

  /// A found character, kept with a Ref to its component: a look tests liveness alone, where
  /// an interface's Ref casts on every look (a level's fighters ask every frame).
  struct Cache {
    platform::Ref<platform::Component> component;
    IRunCharacter* character = nullptr;
  };

  /// `cache` when it still holds a character, else the first active character of the loaded
  /// level (then kept in `cache`); nullptr when the level has none.
  static IRunCharacter* Find(Cache& cache);
};

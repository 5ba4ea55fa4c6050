// LevelState: the two flags of a level's life that the run reads, `levelStarted` (the first
// tap happened) and `levelFinished` (an ending began). A level's InGameUI is its LevelState; a
// bare one stands in for it in levels without an interface (the run's test level). The level
// flow sets the flags, the run only reads them. One per level, reached through `instance` or
// GetInstance().
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelState : public platform::Component {
 public:
  /// The level's state; tests false once its level is gone.
  static platform::Ref<LevelState> instance;
  /// instance, or else the first LevelState of the loaded scene (inactive ones too), which is
  /// then remembered; nullptr when there is none.
  static LevelState* GetInstance();

  /// The first tap: the run may move from now on.
  virtual void StartLevel();
  /// An ending began: the run stops moving. Neither flag is ever cleared within a level.
  void FinishLevel();

  void Describe(platform::Fields& f) override;
  void OnCreate() override;

  bool levelFinished = false;
  bool levelStarted = false;
  /// The ending that began is a failure (a death, or a fail asked for without one). Not an
  /// authored field: nothing but the level flow sets it, and only with levelFinished.
  bool levelFailed = false;
};

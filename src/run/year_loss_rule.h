// YearLossRule: what loses a run. The character has no hit points; every hit, obstacle and
// lowering gate costs years instead. When the combined Year falls below the year of the first
// fist in the player's fist table there is no fist left to wear, and the run is lost: the rule
// calls the player's Die once. It watches only while the run is on (after the first tap, before
// the finish line and before either ending). One per level, beside the player.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class PlayerBehaviour;

class YearLossRule : public platform::Component {
 public:
  /// The least year the player may run with: the first fist's year; nullopt without a table.
  static std::optional<int> LeastYear(const PlayerBehaviour& player);
  /// True when `year` (the combined Year) is below `leastYear`.
  static bool IsLost(float year, int leastYear) { return year < static_cast<float>(leastYear); }

  /// Checks the rule now; true when it ended the run.
  bool Check();

  void Describe(platform::Fields& f) override;
  void OnFrame() override;

  platform::Ref<PlayerBehaviour> player;
};

// ScreenFlash: a full-screen tint of the level interface that flashes and fades: red at the
// edges when the runner loses years, a gate's colour when it is passed. Its image is switched
// off between flashes, so a resting flash draws nothing. One per level interface, found with
// GetInstance(); a level without one flashes nothing.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"

class ScreenFlash : public platform::Component {
 public:
  static constexpr float kYearLossSeconds = 0.45f;
  static constexpr float kYearLossAlpha = 0.75f;
  static constexpr float kGateSeconds = 0.3f;
  static constexpr float kGateAlpha = 0.35f;

  static platform::Ref<ScreenFlash> instance;
  /// instance, or else the first ScreenFlash of the loaded scene; may be null.
  static ScreenFlash* GetInstance();

  /// Shows `color` at `alpha`, fading to nothing over `seconds` of real time.
  void Flash(platform::Color color, float alpha, float seconds);
  /// The two the game uses: a red vignette, a gate's colour.
  static void YearLost();
  static void GatePassed(platform::Color color);

  void Describe(platform::Fields& f) override;
  void OnCreate() override;

  platform::Ref<platform::Image> image;

 private:
  platform::Routine FlashEnum(platform::Color color, float alpha, float seconds);
  platform::RoutineHandle routine_;
};

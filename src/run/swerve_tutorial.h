// SwerveTutorial: on a player's first run, once the tap has started the level, a pointing hand
// sways left and right to show the drag that swerves the character, until the character first
// swerves. Then it is stored as taught and never shown again. Sits on the level interface; the
// hand is an interface image of its own, hidden whenever it is not teaching.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

class MovementHandler;

class SwerveTutorial : public platform::Component {
 public:
  /// The stored key: 1 once the player has swerved.
  static constexpr std::string_view kTaughtKey = "swerveTaught";
  /// A swerve this far from where the run started, in world units, is the first drag.
  static constexpr float kDragUnits = 0.25f;

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  void OnFrame() override;

  /// Whether the stored state says the drag was learnt.
  static bool Taught();

  platform::Ref<platform::RectTransform> hand;
  float swingPixels = 0;   // editor-set; how far the hand sways either side
  float swingSeconds = 1;  // editor-set; one sway left and right

 private:
  void Show(bool on);

  platform::Ref<MovementHandler> movement_;
  glm::vec2 handHome_{0.0f};
  std::optional<float> startX_;  // the character's x when the run started
  float swayTime_ = 0;
  bool shown_ = true;
};

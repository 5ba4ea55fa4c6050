/*
 * Teaches by watching position rather than input: once the level runs, the character's x is
 * compared with the first x seen, and enough distance stores the key and disables the component.
 * Until then a sine of unscaled time moves the hand about its resting place, which is recorded on
 * the first frame before anything shifts it.
 */
#include "run/swerve_tutorial.h"

#include <cmath>

#include "levelflow/level_state.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "run/movement_handler.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

bool SwerveTutorial::Taught() {
  return platform::SettingsStore::Current().GetInt(kTaughtKey, 0) == 1;
}

void SwerveTutorial::OnFirstFrame() {
  movement_ = platform::Engine::Current().scene().FindObjectOfType<MovementHandler>();
  if (hand) handHome_ = hand->anchoredPosition();
  Show(false);
  // Nothing to teach: no per-frame cost from here on.
  if (Taught()) SetEnabled(false);
}

// shown_ starts true, so the first Show(false) passes the equality test and really hides the hand.
void SwerveTutorial::Show(bool on) {
  if (on == shown_ || !hand) return;
  shown_ = on;
  hand->object().SetActive(on);
}

void SwerveTutorial::OnFrame() {
  const LevelState* level = LevelState::GetInstance();
  const MovementHandler* mover = movement_.get();
  const platform::Transform* body = mover ? mover->player.get() : nullptr;
  if (!level || !body || !level->levelStarted || level->levelFinished) {
    Show(false);
    return;
  }
  const float x = body->position().x;
  // Set once; an optional is used because 0 is a valid x.
  if (!startX_) startX_ = x;
  if (std::fabs(x - *startX_) >= kDragUnits) {
    platform::SettingsStore::Current().SetInt(kTaughtKey, 1);
    Show(false);
    SetEnabled(false);
    return;
  }
  Show(true);
  swayTime_ += platform::Time::UnscaledFrameSeconds();
  const float period = swingSeconds > 0.0f ? swingSeconds : 1.0f;
  if (hand) {
    // With a period of 2 seconds, 0.5 seconds gives sin(pi/2) = 1, the full swingPixels to one
    // side.
    const float sway = std::sin(kTwoPi * swayTime_ / period) * swingPixels;
    hand->SetAnchoredPosition(handHome_ + glm::vec2(sway, 0.0f));
  }
}

void SwerveTutorial::Describe(platform::Fields& f) {
  f.Field("hand", hand);
  f.Field("swingPixels", swingPixels);
  f.Field("swingSeconds", swingSeconds);
}

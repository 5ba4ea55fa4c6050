// MovementHandler: carries the run forward at `speed`, swerves `player` along world x as the
// pointer is dragged, turns it towards the drag, keeps `follower` on it, and plays the
// knock-back when the player is hit. Sits on the object that runs forward; `player` is the
// character below it. Reads the level's LevelState to know when the run may move.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "levelflow/level_state.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class MovementHandler : public platform::Component {
 public:
  /// Largest target heading, degrees either side of forward.
  static constexpr float kMaxHeadingDegrees = 45.0f;
  /// Target heading per pixel of drag in one frame.
  static constexpr float kHeadingDegreesPerPixel = 100.0f;
  /// Rate of the knock-back's recovery phase (1 / its length in seconds).
  static constexpr float kRecoverRatePerSecond = 6.0f;

  /// Starts the knock-back, stopping one that is running. Any phase of the frame.
  void TakeDamage();
  /// Pointer pixels of drag that move the character one unit across the track on a screen
  /// `screenWidth` pixels wide (swerveSpeed 1 maps the screen's width onto the track's).
  float PixelsPerTrackUnit(int screenWidth) const {
    return static_cast<float>(screenWidth) / (swerveRange * 2.0f * swerveSpeed);
  }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  void OnFrame() override;

  platform::Ref<platform::Transform> player;
  platform::Ref<platform::Transform> follower;
  bool canSwerve = true;
  float speed = 0;          // units per second along `direction`
  float swerveRange = 0;    // player's world x stays within ±swerveRange
  float swerveSpeed = 0;    // drag sensitivity: 1 maps the screen width onto the track width
  float rotationSpeed = 0;  // fraction of the turn towards the heading made each frame
  float initSpeed = 0;      // speed on the first frame
  platform::Ref<platform::Animator> anim;
  platform::Ref<LevelState> inGameUI;  // found in the level on the first frame
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  std::optional<float> lastPos;  // pointer x at the previous frame of a drag
  platform::EasingCurve damageCurve;
  float damageDuration = 0;  // seconds of the backward phase
  float damageSpeed = 0;     // backward speed at the start of the knock-back
  platform::RoutineHandle damageEnum;

 private:
  platform::Routine DamageEnum();
  /// Swerves the player by this frame's drag; returns the target heading in degrees.
  float Swerve();
};

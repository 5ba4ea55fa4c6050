// The forward run, the drag to swerve, the turn towards the drag, the follower and the
// knock-back routine.
#include "run/movement_handler.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/log.h"

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Min/max rather than std::clamp: a negative authored range must not be undefined behaviour.
float ClampTo(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

void MovementHandler::OnFirstFrame() {
  inGameUI = LevelState::GetInstance();
  if (!inGameUI) {
    platform::Log::Error("MovementHandler on '" + object().name() +
                         "': the level has no LevelState, so the run never starts.");
  }
  initSpeed = speed;
}

void MovementHandler::OnFrame() {
  if (platform::Input::GetMouseButtonDown(0)) lastPos = platform::Input::mousePosition().x;

  if (!inGameUI || !inGameUI->levelStarted || inGameUI->levelFinished) return;

  transform().Translate(direction * speed * platform::Time::FrameSeconds(), true);

  float heading = 0.0f;
  if (platform::Input::GetMouseButton(0) && canSwerve && player) heading = Swerve();

  if (player) {
    const glm::quat target = glm::angleAxis(glm::radians(heading), kWorldUp);
    player->SetRotation(glm::slerp(player->rotation(), target, ClampTo(rotationSpeed, 0, 1)));
  }

  if (anim && !anim->GetBool("isRunning")) anim->SetBool("isRunning", true);

  if (follower && player) follower->SetPosition(player->position());
}

float MovementHandler::Swerve() {
  const float pointerX = platform::Input::mousePosition().x;
  const int screenWidth = platform::Engine::Current().screenWidth();
  // Whole-number half of the screen, as the run has always done.
  const float previous =
      lastPos ? *lastPos
              : static_cast<float>(screenWidth / 2);  // NOLINT(bugprone-integer-division)
  const float delta = pointerX - previous;
  lastPos = pointerX;

  float step = delta / PixelsPerTrackUnit(screenWidth);
  if (std::isnan(step)) step = 0.0f;  // a zero-width screen with no drag
  glm::vec3 p = player->position();
  p.x = ClampTo(p.x + step, -swerveRange, swerveRange);
  player->SetPosition(p);

  return ClampTo(delta * kHeadingDegreesPerPixel, -kMaxHeadingDegrees, kMaxHeadingDegrees);
}

void MovementHandler::TakeDamage() {
  StopRoutine(damageEnum);
  damageEnum = StartRoutine(DamageEnum());
}

platform::Routine MovementHandler::DamageEnum() {
  // Pushed backwards, slowing to a stop as the curve rises from 0 to 1.
  float t = 0.0f;
  do {
    t += platform::Time::FrameSeconds() / damageDuration;
    speed = -damageSpeed + damageSpeed * damageCurve.Evaluate(t);
    co_await platform::NextFrame();
  } while (t < 1.0f);

  // Back up to the run's speed over about a sixth of a second.
  t = 0.0f;
  do {
    t += platform::Time::FrameSeconds() * kRecoverRatePerSecond;
    speed = initSpeed * damageCurve.Evaluate(t);
    co_await platform::NextFrame();
  } while (t < 1.0f);

  speed = initSpeed;
}

void MovementHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("player", player);
  f.Field("follower", follower);
  f.Field("canSwerve", canSwerve);
  f.Field("speed", speed);
  f.Field("swerveRange", swerveRange);
  f.Field("swerveSpeed", swerveSpeed);
  f.Field("rotationSpeed", rotationSpeed);
  f.Field("initSpeed", initSpeed);
  f.Field("anim", anim);
  f.Field("inGameUI", inGameUI);
  f.Field("direction", direction);
  f.Field("damageCurve", damageCurve);
  f.Field("damageDuration", damageDuration);
  f.Field("damageSpeed", damageSpeed);
  f.Method("TakeDamage", &MovementHandler::TakeDamage);
}

// Transform tweens: the kinds of the value routine for positions, scale, rotation and shake.
#include "tweens/transform_extensions.h"

#include <cmath>
#include <utility>

#include "platform/core/ref.h"
#include "tweens/async_essentials.h"
#include "tweens/coroutine_owner.h"
#include "tweens/value_routine.h"

namespace AsyncOperands {

namespace {

using platform::EasingCurve;
using platform::Ref;
using platform::Transform;

// Each operation reads what it needs in the call, puts a Ref to the transform in a kind and starts
// the value routine on the runner, which asks Exists before it calls Apply. Moves and scaling
// share one kind, and this enum picks the vector that Read and Write use. That kind works out each
// value from a fixed start and end, while rotation adds to the current pose and the shake mixes
// both. Starting a tween does not stop an earlier one on the same transform, so the caller stops
// the old handle first.
enum class Property { Position, LocalPosition, LocalScale };

glm::vec3 Read(const Transform& t, Property p) {
  switch (p) {
    case Property::LocalPosition:
      return t.localPosition();
    case Property::LocalScale:
      return t.localScale();
    case Property::Position:
      break;
  }
  // Position breaks out of the switch to here, and so would a new enumerator without a case of its
  // own.
  return t.position();
}

// Returning the setter's void result matters: with a break instead, a local vector would be
// written again as a world position.
void Write(Transform& t, Property p, glm::vec3 v) {
  switch (p) {
    case Property::LocalPosition:
      return t.SetLocalPosition(v);
    case Property::LocalScale:
      return t.SetLocalScale(v);
    case Property::Position:
      break;
  }
  t.SetPosition(v);
}

struct VectorKind {
  Ref<Transform> target;
  Property property;
  glm::vec3 start;
  glm::vec3 end;

  // Once the transform is gone the Ref tests false and the routine ends without calling the
  // completion action.
  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float t, float, const EasingCurve& curve) {
    // Computed from the stored start, not the current value, so a change made elsewhere is
    // overwritten: 2 to 10 at curve value 0.25 gives 4.
    Write(*target, property, ValueRoutine::Blend(start, end, curve.Evaluate(t)));
  }
};

// Holds no start, so a further pass turns on from where the last one ended instead of jumping
// back.
struct RotateKind {
  Ref<Transform> target;
  glm::vec3 rotate;

  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float, float step, const EasingCurve&) {
    // A zero duration makes the step infinite: turn the whole pass at once rather than by ∞.
    const float share = std::isfinite(step) ? step : 1.0f;
    // With 90 degrees and a 1 s duration, four steps of 0.25 s turn 22.5 each, 90 in all; steps of
    // 0.3 s need four to pass 1 and turn 108.
    target->Rotate(rotate * share);
  }
};

struct ShakeKind {
  Ref<Transform> target;
  float sharpness;
  float intensity;
  bool isLocal;
  glm::vec3 start;

  bool Exists() const { return static_cast<bool>(target); }
  void Apply(float t, float, const EasingCurve&) {
    // An infinite step (zero duration) counts as the end of the pass, so the fade stays finite.
    const float k = (1.0f - (std::isfinite(t) ? t : 1.0f)) * intensity;
    // Intensity 2 at t 0.25 makes k 1.5, so an offset is at most 2.5 either way. Each axis makes
    // its own call for its own random pair; one shared value would shake along a single diagonal.
    const float ox = AsyncEssentials::GetShake(sharpness, k);
    const float oy = AsyncEssentials::GetShake(sharpness, k);
    const float oz = AsyncEssentials::GetShake(sharpness, k);
    const Property space = isLocal ? Property::LocalPosition : Property::Position;
    // The pull starts from the present position, which smooths the jitter: at 4, with start 0 and
    // offset 2, the next position is 3.
    const glm::vec3 p = Read(*target, space);
    // Halfway from where it is to the start plus the new offset.
    Write(*target, space, p + ((start + glm::vec3(ox, oy, oz)) - p) * 0.5f);
  }
};

platform::RoutineHandle StartVector(Transform& transform, Property property, glm::vec3 target,
                                    float duration, std::optional<AsyncEffector> effector) {
  // The start is read here, before any delay, so movement during the delay is undone by the first
  // write and each loop begins from this same value.
  VectorKind kind{Ref<Transform>(&transform), property, Read(transform, property), target};
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(kind, duration, AsyncEffector::OrDefault(std::move(effector))));
}

}  // namespace

platform::RoutineHandle TransformExtensions::AsyncMove(Transform& transform, glm::vec3 target,
                                                       float duration,
                                                       std::optional<AsyncEffector> effector) {
  return StartVector(transform, Property::Position, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncLocalMove(Transform& transform, glm::vec3 target,
                                                            float duration,
                                                            std::optional<AsyncEffector> effector) {
  return StartVector(transform, Property::LocalPosition, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncMoveX(Transform& transform, float x,
                                                        float duration,
                                                        std::optional<AsyncEffector> effector) {
  // The whole vector is tweened, so y and z are rewritten each frame too; AsyncMoveX and
  // AsyncMoveY running together on one transform overwrite each other's axis.
  glm::vec3 target = transform.position();
  target.x = x;
  return AsyncMove(transform, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncMoveY(Transform& transform, float y,
                                                        float duration,
                                                        std::optional<AsyncEffector> effector) {
  glm::vec3 target = transform.position();
  target.y = y;
  return AsyncMove(transform, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncMoveZ(Transform& transform, float z,
                                                        float duration,
                                                        std::optional<AsyncEffector> effector) {
  // This is a world coordinate, even when the parent is turned or moved.
  glm::vec3 target = transform.position();
  target.z = z;
  return AsyncMove(transform, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncScale(Transform& transform, glm::vec3 target,
                                                        float duration,
                                                        std::optional<AsyncEffector> effector) {
  // Blend does not clamp, so shrinking from 1 to 0 with a curve value of 1.1 writes -0.1.
  return StartVector(transform, Property::LocalScale, target, duration, std::move(effector));
}

platform::RoutineHandle TransformExtensions::AsyncRotate(Transform& transform, glm::vec3 rotate,
                                                         float duration,
                                                         std::optional<AsyncEffector> effector) {
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(RotateKind{Ref<Transform>(&transform), rotate}, duration,
                        AsyncEffector::OrDefault(std::move(effector))));
}

platform::RoutineHandle TransformExtensions::AsyncShake(Transform& transform, float duration,
                                                        float sharpness, float intensity,
                                                        bool isLocal,
                                                        std::optional<AsyncEffector> effector) {
  // Must be read in the space that Apply picks from isLocal; a mismatch would pull the object
  // towards a point off by its parent's pose.
  const glm::vec3 start = isLocal ? transform.localPosition() : transform.position();
  ShakeKind kind{Ref<Transform>(&transform), sharpness, intensity, isLocal, start};
  return CoroutineOwner::StartAsyncOperand(
      ValueRoutine::Run(kind, duration, AsyncEffector::OrDefault(std::move(effector))));
}

}  // namespace AsyncOperands

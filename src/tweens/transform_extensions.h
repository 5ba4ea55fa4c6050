// AsyncOperands::TransformExtensions: tweens of a transform's position, local position, one axis,
// scale, rotation and a shake. Each reads its start in the call, runs on the runner and returns
// the handle to stop it with; an absent effector means the default one. (The helpers library has
// a class of the same name in Velka::Helpers.)
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "tweens/async_effector.h"

namespace AsyncOperands {

class TransformExtensions {
 public:
  /// World position to `target` over `duration` seconds.
  static platform::RoutineHandle AsyncMove(platform::Transform& transform, glm::vec3 target,
                                           float duration,
                                           std::optional<AsyncEffector> effector = std::nullopt);
  /// Position relative to the parent to `target`.
  static platform::RoutineHandle AsyncLocalMove(
      platform::Transform& transform, glm::vec3 target, float duration,
      std::optional<AsyncEffector> effector = std::nullopt);
  /// AsyncMove to the current world position with x replaced; y and z are held as they are now.
  static platform::RoutineHandle AsyncMoveX(platform::Transform& transform, float x, float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
  static platform::RoutineHandle AsyncMoveY(platform::Transform& transform, float y, float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
  static platform::RoutineHandle AsyncMoveZ(platform::Transform& transform, float z, float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
  /// Scale relative to the parent to `target`.
  static platform::RoutineHandle AsyncScale(platform::Transform& transform, glm::vec3 target,
                                            float duration,
                                            std::optional<AsyncEffector> effector = std::nullopt);
  /// Turns by `rotate` (Euler degrees) about its own axes per pass, step by step with no curve;
  /// a pass turns a step's share further, as its last step passes the end.
  static platform::RoutineHandle AsyncRotate(platform::Transform& transform, glm::vec3 rotate,
                                             float duration,
                                             std::optional<AsyncEffector> effector = std::nullopt);
  /// Jitters around the position at the call (world, or relative to the parent when `isLocal`),
  /// fading from `intensity`; left where the last step put it.
  static platform::RoutineHandle AsyncShake(platform::Transform& transform, float duration,
                                            float sharpness, float intensity, bool isLocal,
                                            std::optional<AsyncEffector> effector = std::nullopt);
};

}  // namespace AsyncOperands

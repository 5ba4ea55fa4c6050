// FinishHandler: the high-score marker of a level's finish area. It stands at the farthest
// point along this object's local z that any finish run has reached, kept in the settings store
// under "highScore" for every level. The player's finish run offers the character's position
// every frame.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

class FinishHandler : public platform::Component {
 public:
  /// The settings-store key of the record: "x,y,z" in this object's local space.
  static constexpr std::string_view kHighScoreKey = "highScore";

  /// Offers a world position the character reached; beyond the record's local z it moves the
  /// marker along its local z and stores the point.
  void SetHighScorePos(glm::vec3 pos);
  /// The point in a stored text, or nothing for an empty text, fewer than three parts or a
  /// part that is not a number.
  static std::optional<glm::vec3> ParsePoint(std::string_view text);

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;

  // The finish stretch as its authors describe it; nothing here reads them.
  platform::Ref<platform::SceneObject> endObj;
  int objCount = 0;
  int startHP = 0;
  int endHP = 0;
  platform::EasingCurve hpCurve;
  float objDistance = 0;
  platform::Ref<platform::Transform> startPos;

  platform::Ref<platform::Transform> highScore;  // the marker, a child of this object
  glm::vec3 highScorePos{0.0f};                  // the marker's local position
};

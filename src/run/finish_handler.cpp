// The stored record of the farthest finish run and the marker that shows it.
#include "run/finish_handler.h"

#include <cmath>
#include <string>

#include "helpers/vector_extensions.h"
#include "platform/core/fields.h"
#include "platform/services/float_text.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "progression/stored_state/stored_range.h"

std::optional<glm::vec3> FinishHandler::ParsePoint(std::string_view text) {
  glm::vec3 point{0.0f};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // After a part that ran to the end of the text, start is one past its size, which marks the
    // next part as missing. For "1,2" the second pass leaves start at 4 with a size of 3. The
    // check must come before substr, which throws when its position is beyond the size.
    if (start > text.size()) return std::nullopt;
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    const std::optional<float> v = platform::FloatText::ParseFloat(text.substr(start, end - start));
    if (!v || !std::isfinite(*v)) return std::nullopt;  // no record lies at NaN or infinity
    point[i] = *v;
    start = end + 1;
  }
  return point;
}

// Settles the record to beat before any offer is compared with it: the stored point moves the
// marker, and without one the marker's own placed position becomes the record.
void FinishHandler::OnFirstFrame() {
  // A row of another kind is told (naming the key) and reads as no record.
  const std::string text = StoredRange::String(kHighScoreKey).value_or("");
  std::optional<glm::vec3> stored;
  if (!text.empty()) {
    stored = ParsePoint(text);
    // FirstTime is asked only after parsing has failed, so a readable record is never noted as a
    // bad value.
    if (!stored && StoredRange::FirstTime(kHighScoreKey, text)) {
      platform::Log::Warning("FinishHandler: the stored high score \"highScore\" '" + text +
                             "' is not three finite numbers; it reads as no record.");
    }
  }
  if (stored) {
    highScorePos = *stored;
    if (highScore) highScore->SetLocalPosition(highScorePos);
  } else if (highScore) {
    highScorePos = highScore->localPosition();
  }
}

void FinishHandler::SetHighScorePos(glm::vec3 pos) {
  const glm::vec3 local = transform().InverseTransformPoint(pos);
  // Equal z returns too, so an offer made every frame writes to the store only while the character
  // is gaining ground.
  if (local.z <= highScorePos.z) return;
  // Only z is taken over, so the marker doesn't jump sideways. With the marker at (0, 0, 10) and
  // an offer at local (2, 1, 12), it moves to (0, 0, 12), while the stored text carries x 2 and y
  // 1.
  highScorePos = Velka::Helpers::VectorExtensions::SetZ(highScorePos, local.z);
  if (highScore) highScore->SetLocalPosition(highScorePos);
  using platform::FloatText;
  platform::SettingsStore::Current().SetString(kHighScoreKey, FloatText::Format(local.x) + "," +
                                                                  FloatText::Format(local.y) + "," +
                                                                  FloatText::Format(local.z));
}

void FinishHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("endObj", endObj);
  f.Field("objCount", objCount);
  f.Field("startHP", startHP);
  f.Field("endHP", endHP);
  f.Field("hpCurve", hpCurve);
  f.Field("objDistance", objDistance);
  f.Field("startPos", startPos);
  f.Field("highScore", highScore);
  f.Field("highScorePos", highScorePos);
}

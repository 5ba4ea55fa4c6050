// Message: one floating-message style (its kind, look and motion), a plain record held in
// MessageManager's list or the message-style table. It copies its text template for every
// message and animates the copy: drifting kinds pop, drift and fade; stacked ones push the older
// stacked messages up. The dispatcher's object owns each copy's timed removal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/color.h"
#include "platform/core/easing_curve.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/ui/corner_gradient.h"
#include "platform/ui/text_label.h"

class Message {
 public:
  enum class Type { Damage = 0, Stack = 1, Income = 2, Info = 3 };

  static constexpr float kPopSeconds = 0.1f;        // the pop to full scale
  static constexpr float kFadeSeconds = 0.2f;       // a drifting message's fade at its end
  static constexpr float kShakeSeconds = 0.2f;      // the shake before a drift
  static constexpr float kStackMoveSeconds = 0.1f;  // older stacked messages moving up
  static constexpr float kStackHoldSeconds = 1.0f;  // a stacked message's wait before it fades
  static constexpr float kLuckyPopSpeed = 10.0f;    // progress per second of the lucky pop
  static constexpr float kLuckyRiseSpeed = 1.43f;   // progress per second of the lucky rise
  static constexpr float kLuckyFadeFrom = 0.7f;     // rise progress where the lucky fade starts
  static constexpr float kLuckyFadeSpeed = 5.0f;    // progress per second of that fade

  virtual ~Message() = default;

  /// Shows `message` in this style and returns the copy (valid for this call; the copy lives
  /// `duration`, or `duration` + 1 s when stacked). An absent gradient means the style's own;
  /// `pos` (world) is ignored by stacked messages; an empty `icon` means none. Throws
  /// std::invalid_argument when the style has no usable text template.
  virtual platform::TextLabel* ShowMessage(
      const std::string& message, std::optional<glm::vec3> pos = std::nullopt,
      std::optional<platform::Color> color = std::nullopt,
      std::optional<platform::CornerGradient> gradient = std::nullopt,
      const platform::SpriteRef& icon = {}, std::optional<float> scale = std::nullopt,
      platform::Ref<platform::Transform> parent = nullptr);

  const std::string& Name() const { return name; }

  void Describe(platform::Fields& f);

  /// The live stacked messages of every stacked style, oldest first; destroyed entries are
  /// pruned by the next stacked message.
  static std::vector<platform::Ref<platform::Transform>> stack;

  Type type = Type::Damage;
  std::string name;
  platform::Color color = platform::Color::white();
  bool useGradient = false;
  float duration = 0.7f;
  bool randomizeMove = false;
  platform::CornerGradient gradient;
  /// The template copied for every message: a text label with, below it, a sprite renderer for
  /// the icon.
  platform::PrefabRef text;
  platform::Ref<platform::Transform> textHolder;
  platform::EasingCurve moveCurve;
  platform::SpriteRef icon;
  bool doesShake = false;
  float shakeSharpness = 10.0f;
  float shakeIntensity = 0.75f;
  platform::Ref<platform::Transform> stackHolder;
  float stackOffset = 0.0f;

 private:
  platform::TextLabel& MakeCopy(const std::string& message, std::optional<glm::vec3> pos,
                                std::optional<platform::Color> color,
                                const platform::CornerGradient& gradient,
                                std::optional<float> scale, platform::Transform* parent,
                                bool lucky);
  platform::TextLabel* ShowDrifting(const std::string& message, std::optional<glm::vec3> pos,
                                    std::optional<platform::Color> color,
                                    const platform::CornerGradient& gradient,
                                    const platform::SpriteRef& icon, std::optional<float> scale,
                                    platform::Transform* parent);
  platform::TextLabel* ShowStacked(const std::string& message, std::optional<platform::Color> color,
                                   const platform::CornerGradient& gradient,
                                   const platform::SpriteRef& icon, std::optional<float> scale,
                                   platform::Transform* parent);
  /// The lucky entrance: a quick pop, then a one-unit rise that fades at its end.
  static platform::Routine StartScale(platform::TextLabel& label, glm::vec3 target, bool local,
                                      platform::EasingCurve curve);
  /// Progress along moveCurve; a style without a curve moves linearly.
  static float MoveProgress(const platform::EasingCurve& curve, float t);
  static void ShowIcon(platform::TextLabel& label, const platform::SpriteRef& icon);
  /// The timed removal, on the dispatcher's object (or, without one, on the copy itself).
  static void StartRemoval(platform::TextLabel& label, float delay);
};

PL_ENUM(Message::Type, {"Damage", Message::Type::Damage}, {"Stack", Message::Type::Stack},
        {"Income", Message::Type::Income}, {"Info", Message::Type::Info})

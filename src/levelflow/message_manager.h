// MessageManager: the level's one dispatcher of floating messages (damage numbers, the year lost
// on a hit, stacked notices). It finds the style a request names and lets that style show the
// message, owns every message's timed removal, and builds the standard message texts.
// Reached through Instance; the run loop and the punches call it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelflow/message.h"
#include "levelflow/messages_db.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class MessageManager : public platform::Component {
 public:
  static constexpr std::string_view timesUp = "TIME IS UP!";
  static constexpr std::string_view inventoryFullMessage = "INVENTORY IS FULL!";
  static constexpr std::string_view missMessage = "MISS!";
  static constexpr std::string_view criticalMessage = "CRITICAL!";
  static constexpr std::string_view luckyMessage = "Lucky!";
  static constexpr std::string_view stageClear = "Stage Clear!";
  static constexpr std::string_view playerDead = "YOU ARE DEAD!";
  static constexpr std::string_view dailyLimitReached = "DAILY LIMIT REACHED";
  static constexpr std::string_view PVPFailed = "YOU LOST IN PvP";

  /// The dispatcher of the level, set at its creation; tests false once it is gone.
  static platform::Ref<MessageManager> Instance;

  /// Shows `message` in the first style of `messageType` (and, when `name` is given, of exactly
  /// that name: an empty name matches only an unnamed style). Returns the copy, valid for this
  /// call. Throws std::invalid_argument, showing nothing, when no style matches.
  platform::TextLabel* ShowMessage(const std::string& message, Message::Type messageType,
                                   std::optional<std::string> name = std::nullopt,
                                   std::optional<glm::vec3> pos = std::nullopt,
                                   std::optional<platform::Color> color = std::nullopt,
                                   std::optional<platform::CornerGradient> gradient = std::nullopt,
                                   const platform::SpriteRef& icon = {},
                                   std::optional<float> scale = std::nullopt,
                                   platform::Ref<platform::Transform> parent = nullptr);
  /// The style ShowMessage would use, or nullptr.
  Message* FindStyle(Message::Type messageType, const std::optional<std::string>& name);

  // The standard texts.
  static std::string NotEnuoghCurrencyMessage(std::string_view currency);
  static std::string XPMessage(int xp);
  static std::string StatMessage(float value);
  static std::string DamageMessage(std::string_view damage);
  static std::string DamageYearMessage(std::string_view damage);
  static std::string IncomeMessage(std::string_view income);

  /// Destroys the copy's object after `delay` seconds of game time (if it still stands).
  static platform::Routine KillText(platform::Ref<platform::TextLabel> text, float delay);

  void Describe(platform::Fields& f) override;
  void OnCreate() override;

  /// The level's own styles, searched first; the table's follow them after creation.
  std::vector<Message> messages;
  /// The message-style table (assets/data/messages.json).
  platform::DataRef<MessagesDB> styles;
  /// Holders given to the table's styles, which cannot name the level's objects.
  platform::Ref<platform::Transform> textHolder;
  platform::Ref<platform::Transform> stackHolder;
};

// Style lookup, the table's styles joining the level's, timed removal and the text builders.
#include "levelflow/message_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "helpers/number_extensions.h"
#include "platform/core/scene.h"
#include "progression/stored_state/stored_text.h"

// Routes each message request to a matching style and builds the standard texts. OnCreate
// publishes the dispatcher and appends the table's styles to the level's own; FindStyle takes the
// first match, so that order lets a level's style win over the table's. ShowMessage hands the
// request to the style found, and KillText later removes the copy.
platform::Ref<MessageManager> MessageManager::Instance;

void MessageManager::OnCreate() {
  Instance = this;
  if (!styles) return;
  for (const Message& style : styles->messages) {
    // The style is copied, so the holders filled in below stay out of the shared table. `added` is
    // valid only until the next emplace_back, which may move the vector's elements.
    Message& added = messages.emplace_back(style);
    if (!added.textHolder) added.textHolder = textHolder;
    if (!added.stackHolder) added.stackHolder = stackHolder;
  }
}

// Without a name the first style of the type matches. The pointer leads into `messages`, so it
// must not be kept while that vector can change.
Message* MessageManager::FindStyle(Message::Type messageType,
                                   const std::optional<std::string>& name) {
  for (Message& m : messages) {
    if (m.type == messageType && (!name || m.Name() == *name)) return &m;
  }
  return nullptr;
}

platform::TextLabel* MessageManager::ShowMessage(
    const std::string& message, Message::Type messageType, std::optional<std::string> name,
    std::optional<glm::vec3> pos, std::optional<platform::Color> color,
    std::optional<platform::CornerGradient> gradient, const platform::SpriteRef& icon,
    std::optional<float> scale, platform::Ref<platform::Transform> parent) {
  Message* style = FindStyle(messageType, name);
  if (!style) {
    throw std::invalid_argument("MessageManager: no message style of type " +
                                StoredText::EnumName(messageType) +
                                (name ? " named '" + *name + "'" : std::string()) + ".");
  }
  return style->ShowMessage(message, pos, color, gradient, icon, scale, parent);
}

std::string MessageManager::NotEnuoghCurrencyMessage(std::string_view currency) {
  return fmt::format("Not enuogh {}!", currency);
}

std::string MessageManager::XPMessage(int xp) { return fmt::format("+{}xp", xp); }

std::string MessageManager::StatMessage(float value) {
  return Velka::Helpers::NumberExtensions::ToUnitString(value, "0.0");
}

std::string MessageManager::DamageMessage(std::string_view damage) { return std::string(damage); }

// The minus sign is part of the text, so the damage comes without one: "12" gives "-12 年份".
std::string MessageManager::DamageYearMessage(std::string_view damage) {
  return fmt::format("-{} 年份", damage);
}

std::string MessageManager::IncomeMessage(std::string_view income) {
  return fmt::format("+{}", income);
}

platform::Routine MessageManager::KillText(platform::Ref<platform::TextLabel> text, float delay) {
  co_await platform::Seconds(delay);
  // The copy may have been destroyed during the wait, so the reference is tested only now.
  if (text) text->object().scene().Destroy(text->object());
}

void MessageManager::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("messages", messages);
  f.Field("styles", styles);
  f.Field("textHolder", textHolder);
  f.Field("stackHolder", stackHolder);
}

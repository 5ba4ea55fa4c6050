// One stat row of the card panel: shown only for a card whose stat kinds include the row's, with
// that stat's value at the card's level. A plain record inside CardPanel.
#pragma once

#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card.h"
#include "progression/cards/card_stat_type.h"

namespace Velka::Cards {

class CardPanelStat {
 public:
  /// Shows the row with `card`'s value when the card has the row's kind; else leaves it as it is.
  void Set(const Card& card);
  void Hide();

  void Describe(platform::Fields& f);

  CardStatType type = CardStatType::damage;  // one flag
  platform::Ref<platform::TextLabel> valueText;
  platform::Ref<platform::SceneObject> rowObject;
  bool isUsingUnitText = false;
};

}  // namespace Velka::Cards

// A card panel stat row: which rows a card shows and how their values read.
#include "progression/cards/card_panel_stat.h"

#include <fmt/format.h>

#include "helpers/number_extensions.h"

namespace Velka::Cards {

void CardPanelStat::Set(const Card& card) {
  if (!HasFlags(card.StatType(), type)) return;
  if (platform::SceneObject* row = rowObject.get()) row->SetActive(true);
  platform::TextLabel* label = valueText.get();
  if (!label) return;
  float value = 0.0f;
  switch (type) {
    case CardStatType::damage:
      value = card.Damage();
      break;
    case CardStatType::defence:
      value = card.Defence();
      break;
    case CardStatType::effect:
      value = card.Effect();
      break;
    case CardStatType::duration:
      value = card.Duration();
      break;
    case CardStatType::coolDown:
      value = card.CoolDown();
      break;
    default:
      // A count row, or a row naming several kinds, has no single value to show.
      label->SetText("");
      return;
  }
  label->SetText(isUsingUnitText ? Velka::Helpers::NumberExtensions::ToUnitString(value)
                                 : fmt::format("{:.1f}", value));
}

void CardPanelStat::Hide() {
  if (platform::SceneObject* row = rowObject.get()) row->SetActive(false);
}

void CardPanelStat::Describe(platform::Fields& f) {
  f.Field("type", type);
  f.Field("valueText", valueText);
  f.Field("rowObject", rowObject);
  f.Field("isUsingUnitText", isUsingUnitText);
}

}  // namespace Velka::Cards

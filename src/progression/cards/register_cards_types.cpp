// The card collection's registered types (the catalogue is a data asset and needs none).
#include "progression/cards/register_cards_types.h"

#include "platform/core/type_registry.h"
#include "progression/cards/card_behaviour.h"
#include "progression/cards/card_panel.h"
#include "progression/cards/cards_handler.h"
#include "progression/cards/info_panel.h"

namespace Velka::Cards {

void RegisterCardsTypes() {
  platform::TypeRegistry& types = platform::TypeRegistry::Get();
  types.RegisterComponent<CardsHandler>("CardsHandler");
  types.RegisterComponent<CardBehaviour>("CardBehaviour");
  types.RegisterComponent<CardPanel>("CardPanel");
  types.RegisterComponent<InfoPanel>("InfoPanel");
}

}  // namespace Velka::Cards

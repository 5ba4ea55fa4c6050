// The card collection's registered types (the catalogue is a data asset and needs none).
#include "progression/cards/register_cards_types.h"

#include "platform/core/type_registry.h"
#include "progression/cards/cards_handler.h"

namespace Velka::Cards {

void RegisterCardsTypes() {
  platform::TypeRegistry::Get().RegisterComponent<CardsHandler>("CardsHandler");
}

}  // namespace Velka::Cards

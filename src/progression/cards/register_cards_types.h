// The card collection's registration with the type registry.
#pragma once

namespace Velka::Cards {

void RegisterCardsTypes();

}  // namespace Velka::Cards

// The currency components' registered types.
#include "progression/currencies/register_currencies_types.h"

#include "platform/core/type_registry.h"
#include "progression/currencies/currencies_handler.h"
#include "progression/currencies/currency_3d.h"
#include "progression/currencies/currency_adder.h"

// Ties each currency component class to a text name in the shared registry; the names are separate
// literals, so renaming a class does not change its registered name.
void RegisterCurrenciesTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<CurrenciesHandler>("CurrenciesHandler");
  registry.RegisterComponent<Currency3D>("Currency3D");
  registry.RegisterComponent<CurrencyAdder>("CurrencyAdder");
}

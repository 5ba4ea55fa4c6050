// The fixed grant of a button.
#include "progression/currencies/currency_adder.h"

#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"

// Looks up the level's CurrenciesHandler on each call and passes it the fixed grant for the
// currency chosen in data; when the lookup fails, an error is logged instead.
void CurrencyAdder::AddCurrency() {
  if (CurrenciesHandler* handler = CurrenciesHandler::GetInstance()) {
    handler->UpdateCurrency(kGrant, currencyType, false, false);
  } else {
    platform::Log::Error("CurrencyAdder: no CurrenciesHandler in the level.");
  }
}

void CurrencyAdder::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("currencyType", currencyType);
  f.Method("AddCurrency", &CurrencyAdder::AddCurrency);
}

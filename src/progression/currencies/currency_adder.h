// CurrencyAdder: a button action that grants a fixed 1000 of a currency (before the multiplier).
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "progression/stored_state/currency_types.h"

class CurrencyAdder : public platform::Component {
 public:
  static constexpr int64_t kGrant = 1000;

  /// Bound to an interface button's click event. Without a CurrenciesHandler it is logged.
  void AddCurrency();

  void Describe(platform::Fields& f) override;

  CurrencyTypes currencyType = CurrencyTypes::Coins;
};

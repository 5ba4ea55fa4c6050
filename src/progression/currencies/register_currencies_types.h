// The currency components' registration with the type registry.
#pragma once

void RegisterCurrenciesTypes();

// The arms' registered component types.
#pragma once

/// Registers every component type of the arms folder. Safe to call again.
void RegisterArmsTypes();

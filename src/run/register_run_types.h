// The run's registered component types.
#pragma once

/// Registers every component type of the run folder. Safe to call again.
void RegisterRunTypes();

// The targets' registered component types.
#pragma once

/// Registers every component type of the targets folder. Safe to call again.
void RegisterTargetsTypes();

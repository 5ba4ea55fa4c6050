// Registers the tween library's component types with the type registry, once at start-up (the
// app and tests call it; the runner calls it before it first makes itself).
#pragma once

namespace AsyncOperands {

/// Safe to call more than once.
void RegisterTweenTypes();

}  // namespace AsyncOperands

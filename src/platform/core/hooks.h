// The per-component hooks the frame loop calls, as bits. A component's mask holds only the hooks
// its class overrides, so the loop visits nothing for a component with no per-frame work.
#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

enum Hook : uint8_t {
  kHookCreate = 1 << 0,
  kHookFirstFrame = 1 << 1,
  kHookFrame = 1 << 2,
  kHookPhysicsStep = 1 << 3,
  kHookAfterAnimation = 1 << 4,
  kHookDestroy = 1 << 5,
  kHookDrawDebug = 1 << 6,
};

class Component;

/// Which hooks the class T overrides, worked out at compile time: `&T::OnFrame` names
/// Component's own member unless T or a base between them declares one.
template <class T>
constexpr uint8_t HookMaskOf() {
  uint8_t m = 0;
  using Base = void (Component::*)();
  if (!std::is_same_v<decltype(&T::OnCreate), Base>) m |= kHookCreate;
  if (!std::is_same_v<decltype(&T::OnFirstFrame), Base>) m |= kHookFirstFrame;
  if (!std::is_same_v<decltype(&T::OnFrame), Base>) m |= kHookFrame;
  if (!std::is_same_v<decltype(&T::OnPhysicsStep), Base>) m |= kHookPhysicsStep;
  if (!std::is_same_v<decltype(&T::OnAfterAnimation), Base>) m |= kHookAfterAnimation;
  if (!std::is_same_v<decltype(&T::OnDestroy), Base>) m |= kHookDestroy;
  if (!std::is_same_v<decltype(&T::OnDrawDebug), Base>) m |= kHookDrawDebug;
  return m;
}

}  // namespace platform

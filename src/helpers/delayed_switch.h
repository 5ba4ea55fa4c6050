// The delayed switches of the helpers: keep a Ref to the target, wait in real time (so they go on
// while the game is paused), then switch it only if it still exists.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Velka::Helpers {

template <class T>
platform::Routine SwitchLater(platform::Ref<T> target, void (T::*set)(bool), bool value,
                              float delay) {
  co_await platform::RealSeconds(delay);
  if (target) (target.get()->*set)(value);
}

}  // namespace Velka::Helpers

// RectMask: clips what its children draw to its own rectangle (a scroll view's viewport).
// Data only; the interface drawer honours it for every element below it.
#pragma once

#include "platform/core/component.h"

namespace platform {

class RectMask : public Component {};

}  // namespace platform

// How Rigidbody::AddForce and AddTorque read their vector.
#pragma once

#include "platform/core/fields.h"

namespace platform {

enum class ForceMode {
  Force,           // mass × distance / s², spread over the next physics step
  Acceleration,    // distance / s², over the next step, whatever the mass
  Impulse,         // mass × distance / s, at once
  VelocityChange,  // distance / s, at once, whatever the mass
};

}  // namespace platform

PL_ENUM(platform::ForceMode, {"Force", platform::ForceMode::Force},
        {"Acceleration", platform::ForceMode::Acceleration},
        {"Impulse", platform::ForceMode::Impulse},
        {"VelocityChange", platform::ForceMode::VelocityChange})

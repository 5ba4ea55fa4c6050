// The clock that advances a tween. Every clock resumes the tween once a frame; they differ in the
// time step added to progress, and EndOfFrame moves the write to the end of the frame.
#pragma once

#include "platform/core/fields.h"

namespace AsyncOperands {

enum class TimeSteps : int {
  Update = 0,        // scaled frame time
  FixedStep = 1,     // physics-step length
  EndOfFrame = 2,    // scaled frame time, value written at the end of the frame
  UnscaledTime = 3,  // frame time ignoring the time scale
};

}  // namespace AsyncOperands

PL_ENUM(AsyncOperands::TimeSteps, {"Update", AsyncOperands::TimeSteps::Update},
        {"FixedStep", AsyncOperands::TimeSteps::FixedStep},
        {"EndOfFrame", AsyncOperands::TimeSteps::EndOfFrame},
        {"UnscaledTime", AsyncOperands::TimeSteps::UnscaledTime})

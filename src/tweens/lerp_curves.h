// The built-in easing curves a tween's options can name. AsyncEffector turns each value into a
// two-key easing curve; data files name them by these exact spellings.
#pragma once

#include "platform/core/fields.h"

namespace AsyncOperands {

enum class LerpCurves : int { Lineer = 0, InSine = 1, OutSine = 2, InBack = 3, OutBack = 4 };

}  // namespace AsyncOperands

PL_ENUM(AsyncOperands::LerpCurves, {"Lineer", AsyncOperands::LerpCurves::Lineer},
        {"InSine", AsyncOperands::LerpCurves::InSine},
        {"OutSine", AsyncOperands::LerpCurves::OutSine},
        {"InBack", AsyncOperands::LerpCurves::InBack},
        {"OutBack", AsyncOperands::LerpCurves::OutBack})

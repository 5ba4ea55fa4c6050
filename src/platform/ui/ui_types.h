// Registers the interface components (Canvas, RectTransform, RectMask, Image, TextLabel, Slider,
// Button, ScrollView, the pointer triggers, GridLayout) with the type registry, so level files
// can name them. Called once by the app and by tests.
#pragma once

namespace platform {

void RegisterUiTypes();

}  // namespace platform

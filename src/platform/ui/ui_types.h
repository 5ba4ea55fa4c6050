// Registers the interface data components (Canvas, RectTransform, Image, TextLabel, Slider) with
// the type registry, so level files can name them. Called once by the app and by tests.
#pragma once

namespace platform {

void RegisterUiTypes();

}  // namespace platform

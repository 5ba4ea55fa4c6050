// Registers the camera rig component with the type registry, so level files can name it.
// Called once by the app and by tests.
#pragma once

namespace platform {

void RegisterRigTypes();

}  // namespace platform

// The camera rig, by the name level files use.
#include "platform/rig/rig_types.h"

#include "platform/core/type_registry.h"
#include "platform/rig/camera_rig.h"

namespace platform {

void RegisterRigTypes() { TypeRegistry::Get().RegisterComponent<CameraRig>("CameraRig"); }

}  // namespace platform

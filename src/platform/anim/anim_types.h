// Registers the animation components (Animator, SkinnedMeshRenderer) by the names data files use.
#pragma once

namespace platform {

void RegisterAnimTypes();

}  // namespace platform

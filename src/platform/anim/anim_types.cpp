// The animation components, by the names level files use.
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/scale_pulse.h"
#include "platform/core/type_registry.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace platform {

void RegisterAnimTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.RegisterComponent<Animator>("Animator");
  r.RegisterComponent<ScalePulse>("ScalePulse");
  // Blend shapes belong to animation; the renderer draws it as the mesh it names.
  r.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
}

}  // namespace platform

// The render data components, by the names level files use.
#include "platform/render/render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

// Puts each component type into the one shared registry under the string that names it in level
// data. Renderer goes in through RegisterBase without a name: its constructor is protected, so it
// exists only as part of a derived renderer.
void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.RegisterBase<Renderer>();
  r.RegisterComponent<Camera>("Camera");
  r.RegisterComponent<MeshRenderer>("MeshRenderer");
  r.RegisterComponent<SpriteRenderer>("SpriteRenderer");
  r.RegisterComponent<ParticleEffect>("ParticleEffect");
  r.RegisterComponent<BlobShadow>("BlobShadow");
}

}  // namespace platform

// Registers the render data components (Camera, MeshRenderer, SpriteRenderer, ParticleEffect)
// with the type registry, so level files can name them. Called once by the app and by tests.
#pragma once

namespace platform {

void RegisterRenderTypes();

}  // namespace platform

#include "app/engine_wiring.h"

#include <memory>

#include "app/app_types.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/null/null_renderer.h"
#include "platform/physics/physics_types.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/ui_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace app {

void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  AsyncOperands::RegisterTweenTypes();
  Velka::Stats::RegisterStatsTypes();
  RegisterAppTypes();
}

void WireEngine(platform::Engine& engine, const Backends& backends) {
  RegisterAllTypes();
  if (backends.physics && !engine.GetSystem<platform::BulletWorld>()) {
    engine.AddSystem(std::make_unique<platform::BulletWorld>());
  }
  if (!engine.GetSystem<platform::LayoutSystem>()) {
    engine.AddSystem(std::make_unique<platform::LayoutSystem>());
  }
  platform::DebugShapeStore::Of(engine);

  // The meshes and sprites the renderer makes, so data files may name them.
  for (const char* mesh : {"cube", "sphere", "capsule", "cylinder", "plane", "quad"}) {
    engine.assets().Declare(platform::AssetKind::Mesh, mesh);
  }
  for (const std::string& sprite : platform::SpriteAtlas::Get().names()) {
    engine.assets().Declare(platform::AssetKind::Sprite, sprite);
  }
  const bool drawn =
      engine.GetSystem<platform::NullRenderer>() || engine.GetSystem<platform::GlRenderer>();
  if (!drawn && backends.renderer == RendererBackend::Null) {
    engine.AddSystem(std::make_unique<platform::NullRenderer>());
  } else if (!drawn && backends.renderer == RendererBackend::Gl) {
    engine.AddSystem(std::make_unique<platform::GlRenderer>());
  }
}

}  // namespace app

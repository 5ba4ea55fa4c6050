#include "app/engine_wiring.h"

#include <memory>
#include <string>

#include "app/app_types.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_types.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_atlas.h"
#include "platform/rig/camera_rig_system.h"
#include "platform/rig/rig_types.h"
#include "platform/ui/interface_event_system.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/ui_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace app {

void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterRigTypes();
  AsyncOperands::RegisterTweenTypes();
  Velka::Stats::RegisterStatsTypes();
  RegisterAppTypes();
}

void WireEngine(platform::Engine& engine, const Backends& backends) {
  RegisterAllTypes();
  if (backends.physics && !engine.GetSystem<platform::BulletWorld>()) {
    engine.AddSystem(std::make_unique<platform::BulletWorld>());
  }
  if (!engine.GetSystem<platform::InputSystem>()) {
    engine.AddSystem(std::make_unique<platform::InputSystem>());
  }
  if (!engine.GetSystem<platform::InterfaceEventSystem>()) {
    engine.AddSystem(std::make_unique<platform::InterfaceEventSystem>());
  }
  if (!engine.GetSystem<platform::LayoutSystem>()) {
    engine.AddSystem(std::make_unique<platform::LayoutSystem>());
  }
  if (!engine.GetSystem<platform::CameraRigSystem>()) {
    engine.AddSystem(std::make_unique<platform::CameraRigSystem>());
  }
  platform::DebugShapeStore::Of(engine);
  // Names only: the atlas itself is drawn when the renderer first asks for it.
  for (const std::string& name : platform::SpriteAtlas::Names()) {
    engine.assets().Declare(platform::AssetKind::Sprite, name);
  }
}

}  // namespace app

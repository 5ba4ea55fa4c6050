#include "app/engine_wiring.h"

#include <memory>
#include <string>

#include "app/app_types.h"
#include "levelflow/register_levelflow_types.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator_system.h"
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
#include "progression/currencies/register_currencies_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace app {
namespace {

// Wiring an engine twice (a test that adds its own world first) adds nothing twice.
template <class T>
void AddOnce(platform::Engine& engine) {
  if (!engine.GetSystem<T>()) engine.AddSystem(std::make_unique<T>());
}

}  // namespace

void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterRigTypes();
  platform::RegisterAnimTypes();
  AsyncOperands::RegisterTweenTypes();
  Velka::Stats::RegisterStatsTypes();
  RegisterCurrenciesTypes();
  RegisterLevelflowTypes();
  RegisterAppTypes();
}

void WireEngine(platform::Engine& engine, const Backends& backends) {
  RegisterAllTypes();
  if (backends.physics) AddOnce<platform::BulletWorld>(engine);
  AddOnce<platform::InputSystem>(engine);
  AddOnce<platform::InterfaceEventSystem>(engine);
  AddOnce<platform::AnimatorSystem>(engine);
  AddOnce<platform::LayoutSystem>(engine);
  AddOnce<platform::CameraRigSystem>(engine);
  platform::DebugShapeStore::Of(engine);
  // Names only: the atlas itself is drawn when the renderer first asks for it.
  for (const std::string& name : platform::SpriteAtlas::Names()) {
    engine.assets().Declare(platform::AssetKind::Sprite, name);
  }
}

}  // namespace app

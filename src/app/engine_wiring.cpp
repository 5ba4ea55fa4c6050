#include "app/engine_wiring.h"

#include <memory>

#include "app/app_types.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator_system.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_types.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/render_types.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/ui_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace app {

void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterAnimTypes();
  AsyncOperands::RegisterTweenTypes();
  Velka::Stats::RegisterStatsTypes();
  RegisterAppTypes();
}

void WireEngine(platform::Engine& engine, const Backends& backends) {
  RegisterAllTypes();
  if (backends.physics && !engine.GetSystem<platform::BulletWorld>()) {
    engine.AddSystem(std::make_unique<platform::BulletWorld>());
  }
  if (!engine.GetSystem<platform::AnimatorSystem>()) {
    engine.AddSystem(std::make_unique<platform::AnimatorSystem>());
  }
  if (!engine.GetSystem<platform::LayoutSystem>()) {
    engine.AddSystem(std::make_unique<platform::LayoutSystem>());
  }
  platform::DebugShapeStore::Of(engine);
}

}  // namespace app

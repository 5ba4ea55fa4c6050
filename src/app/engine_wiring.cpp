#include "app/engine_wiring.h"

#include <memory>
#include <string>

#include "app/app_types.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/json_lines_analytics_client.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics.h"
#include "platform/null/null_audio_backend.h"
#include "platform/openal/openal_backend.h"
#include "platform/physics/physics_types.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/render_types.h"
#include "platform/sdl/sdl_rumble_haptics.h"
#include "platform/services/log.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/ui_types.h"
#include "progression/stats/register_stats_types.h"
#include "tweens/tween_types.h"

namespace app {
namespace {

std::unique_ptr<platform::AudioBackend> MakeAudioBackend(bool soundDevice) {
  if (soundDevice) {
    std::string whyNot;
    if (auto device = platform::OpenAlBackend::OpenDefault(&whyNot)) return device;
    static bool told = false;  // once per run, not once per engine
    if (!told) {
      told = true;
      platform::Log::Warning("Sound: " + whyNot + "; the game runs silent");
    }
  }
  return std::make_unique<platform::NullAudioBackend>();
}

std::unique_ptr<platform::HapticsBackend> MakeHapticsBackend(bool rumble) {
  if (rumble) return std::make_unique<platform::SdlRumbleHaptics>();
  return std::make_unique<platform::RecordingHaptics>();
}

std::unique_ptr<platform::AnalyticsClient> MakeAnalyticsClient(const std::filesystem::path& dir) {
  if (dir.empty()) return std::make_unique<platform::RecordingAnalyticsClient>();
  return std::make_unique<platform::JsonLinesAnalyticsClient>(
      dir / platform::JsonLinesAnalyticsClient::kFileName);
}

}  // namespace

void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterAudioTypes();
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
  // The audio system declares the synthesised clips' names in the asset catalogue as it attaches.
  if (!engine.GetSystem<platform::AudioSystem>()) {
    engine.AddSystem(
        std::make_unique<platform::AudioSystem>(MakeAudioBackend(backends.soundDevice)));
  }
  if (!engine.GetSystem<platform::Haptics>()) {
    engine.AddSystem(
        std::make_unique<platform::Haptics>(MakeHapticsBackend(backends.controllerRumble)));
  }
  if (!engine.GetSystem<platform::Analytics>()) {
    engine.AddSystem(std::make_unique<platform::Analytics>(MakeAnalyticsClient(backends.dataDir)));
  }
}

}  // namespace app

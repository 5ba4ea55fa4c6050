#include "app/engine_wiring.h"

#include <memory>
#include <string>

#include "app/app_types.h"
#include "arms/register_arms_types.h"
#include "art/register_art_sprites.h"
#include "levelflow/register_levelflow_types.h"
#include "platform/analytics/analytics.h"
#include "platform/analytics/json_lines_analytics_client.h"
#include "platform/analytics/recording_analytics_client.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator_system.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/bullet/bullet_world.h"
#include "platform/core/asset_catalogue.h"
#include "platform/core/engine.h"
#include "platform/gl/gl_renderer.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics.h"
#include "platform/input/input_system.h"
#include "platform/null/null_audio_backend.h"
#include "platform/null/null_renderer.h"
#include "platform/openal/openal_backend.h"
#include "platform/physics/physics_types.h"
#include "platform/render/debug_shape_store.h"
#include "platform/render/frame/mesh_cells.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_atlas.h"
#include "platform/rig/camera_rig_system.h"
#include "platform/rig/rig_types.h"
#include "platform/sdl/sdl_rumble_haptics.h"
#include "platform/services/log.h"
#include "platform/ui/interface_event_system.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/ui_types.h"
#include "progression/cards/register_cards_types.h"
#include "progression/currencies/register_currencies_types.h"
#include "progression/stats/register_stats_types.h"
#include "run/register_run_types.h"
#include "targets/register_targets_types.h"
#include "tweens/tween_types.h"

namespace app {
namespace {

// Wiring an engine twice (a test that adds its own world first) adds nothing twice.
template <class T, class... Args>
void AddOnce(platform::Engine& engine, Args&&... args) {
  // The lookup is by type alone: when a T is already there it stays as it is, and the arguments
  // meant for a new one go unused.
  if (!engine.GetSystem<T>()) engine.AddSystem(std::make_unique<T>(std::forward<Args>(args)...));
}

// Both ways of having no sound, not asked for and failed to open, end in the null backend, so the
// caller gets a backend in either case and needs no check.
std::unique_ptr<platform::AudioBackend> MakeAudioBackend(bool soundDevice) {
  if (soundDevice) {
    std::string whyNot;
    if (auto device = platform::OpenAlBackend::OpenDefault(&whyNot)) return device;
    // Static, so it is shared by the engines of the whole process: when a second engine fails to
    // open the device too, it falls silent without a second warning.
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

// An empty directory selects the client that needs no file; otherwise the file name is joined to
// the directory, so "data" leads to a file inside data.
std::unique_ptr<platform::AnalyticsClient> MakeAnalyticsClient(const std::filesystem::path& dir) {
  if (dir.empty()) return std::make_unique<platform::RecordingAnalyticsClient>();
  return std::make_unique<platform::JsonLinesAnalyticsClient>(
      dir / platform::JsonLinesAnalyticsClient::kFileName);
}

}  // namespace

// WireEngine calls this for each engine it wires, so a registration added here must bear being
// repeated in one process.
void RegisterAllTypes() {
  platform::RegisterPhysicsTypes();
  platform::RegisterRenderTypes();
  platform::RegisterUiTypes();
  platform::RegisterRigTypes();
  platform::RegisterAnimTypes();
  platform::RegisterAudioTypes();
  AsyncOperands::RegisterTweenTypes();
  Velka::Stats::RegisterStatsTypes();
  RegisterArmsTypes();
  RegisterRunTypes();
  RegisterTargetsTypes();
  RegisterCurrenciesTypes();
  Velka::Cards::RegisterCardsTypes();
  RegisterLevelflowTypes();
  RegisterAppTypes();
}

// Types come before systems. The backend choices apply only to systems the engine lacks: an engine
// that already has its audio system keeps that one, whatever soundDevice says.
void WireEngine(platform::Engine& engine, const Backends& backends) {
  RegisterAllTypes();
  if (backends.physics) AddOnce<platform::BulletWorld>(engine);
  AddOnce<platform::InputSystem>(engine);
  AddOnce<platform::InterfaceEventSystem>(engine);
  AddOnce<platform::AnimatorSystem>(engine);
  AddOnce<platform::LayoutSystem>(engine);
  AddOnce<platform::CameraRigSystem>(engine);
  // Whichever renderer draws, its draw list skips the meshes of cells that cannot show.
  AddOnce<platform::MeshCells>(engine);
  platform::DebugShapeStore::Of(engine);
  // Names only: the atlas itself is drawn when the renderer first asks for it.
  RegisterArtSprites();
  // This has to follow RegisterArtSprites, since only names registered by then are listed and
  // declared.
  for (const std::string& name : platform::SpriteAtlas::Names()) {
    engine.assets().Declare(platform::AssetKind::Sprite, name);
  }
  // The audio system declares the synthesised clips' names in the asset catalogue as it attaches.
  if (!engine.GetSystem<platform::AudioSystem>()) {
    // The check is written out instead of using AddOnce because arguments are evaluated before the
    // call: MakeAudioBackend would open a sound device even when the engine already had an audio
    // system. Haptics and analytics below are built the same way.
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
  // Either kind of renderer counts as present, so an engine holding a null renderer does not gain
  // a GL one beside it. With RendererBackend::None neither branch runs.
  const bool drawn =
      engine.GetSystem<platform::NullRenderer>() || engine.GetSystem<platform::GlRenderer>();
  if (!drawn && backends.renderer == RendererBackend::Null) {
    engine.AddSystem(std::make_unique<platform::NullRenderer>());
  } else if (!drawn && backends.renderer == RendererBackend::Gl) {
    engine.AddSystem(std::make_unique<platform::GlRenderer>());
  }
}

}  // namespace app

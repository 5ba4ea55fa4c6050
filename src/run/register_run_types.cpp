// The run's registered component types.
#include "run/register_run_types.h"

#include "platform/core/type_registry.h"
#include "run/camera_handler.h"
#include "run/finish_handler.h"
#include "run/fists_handler.h"
#include "run/hand_controller.h"
#include "run/movement_handler.h"
#include "run/obstacle_behaviour.h"
#include "run/occlusion_fader.h"
#include "run/player_behaviour.h"
#include "run/swerve_tutorial.h"
#include "run/track_progress.h"
#include "run/year_loss_rule.h"

// Ties each component type to a string key spelled like its class. The key is a separate literal
// that the compiler does not compare with the type, so renaming a class leaves the old key in
// place and a mismatched pair still builds. A further component type needs both its header above
// and its own line here, since the template argument must name a declared type.
void RegisterRunTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<MovementHandler>("MovementHandler");
  registry.RegisterComponent<HandController>("HandController");
  registry.RegisterComponent<ObstacleBehaviour>("ObstacleBehaviour");
  registry.RegisterComponent<CameraHandler>("CameraHandler");
  registry.RegisterComponent<FistsHandler>("FistsHandler");
  registry.RegisterComponent<PlayerBehaviour>("PlayerBehaviour");
  registry.RegisterComponent<FinishHandler>("FinishHandler");
  registry.RegisterComponent<YearLossRule>("YearLossRule");
  registry.RegisterComponent<TrackProgress>("TrackProgress");
  registry.RegisterComponent<SwerveTutorial>("SwerveTutorial");
  registry.RegisterComponent<OcclusionFader>("OcclusionFader");
}

// The level flow's registered types.
#include "levelflow/register_level_flow_types.h"

#include "levelflow/audio_manager.h"
#include "levelflow/in_game_ui.h"
#include "platform/core/type_registry.h"

// Ties two component types to the names under which the registry knows them; each name repeats its
// class name.
void RegisterLevelFlowTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<AudioManager>("AudioManager");
  registry.RegisterComponent<InGameUI>("InGameUI");
}

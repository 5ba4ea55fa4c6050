// The level-flow components' registered types.
#include "levelflow/register_levelflow_types.h"

#include "levelflow/audio_manager.h"
#include "levelflow/boot_loader.h"
#include "levelflow/in_game_ui.h"
#include "levelflow/level_state.h"
#include "levelflow/message_manager.h"
#include "levelflow/screen_flash.h"
#include "levelflow/width_fitter.h"
#include "platform/core/type_registry.h"

// Adds the components to the shared registry that Get() returns, so it has to run before one of
// them is looked up by name. The strings are written apart from the class names: renaming a class
// leaves its registered name as it was.
void RegisterLevelflowTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<MessageManager>("MessageManager");
  registry.RegisterComponent<AudioManager>("AudioManager");
  registry.RegisterComponent<LevelState>("LevelState");
  registry.RegisterComponent<InGameUI>("InGameUI");
  registry.RegisterComponent<ScreenFlash>("ScreenFlash");
  registry.RegisterComponent<BootLoader>("BootLoader");
  registry.RegisterComponent<WidthFitter>("WidthFitter");
}

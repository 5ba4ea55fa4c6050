// The level-flow components' registered types.
#include "levelflow/register_levelflow_types.h"

#include "levelflow/message_manager.h"
#include "platform/core/type_registry.h"

void RegisterLevelflowTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<MessageManager>("MessageManager");
}

// The arms' registered component types.
#include "arms/register_arms_types.h"

#include "arms/arm_stretch.h"
#include "arms/player_arm.h"
#include "platform/core/type_registry.h"

// Registers the arms' component types in the shared type registry, each under its own class name
// as text.
void RegisterArmsTypes() {
  platform::TypeRegistry::Get().RegisterComponent<PlayerArm>("PlayerArm");
  platform::TypeRegistry::Get().RegisterComponent<ArmStretch>("ArmStretch");
}

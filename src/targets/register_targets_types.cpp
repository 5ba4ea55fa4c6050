// The targets' registered component types.
#include "targets/register_targets_types.h"

#include "platform/core/type_registry.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"
#include "targets/run_character.h"

// Fills the shared type registry with the five target components, each under a name, and with the
// IRunCharacter base by which IRunCharacter::Find lists a level's characters.
void RegisterTargetsTypes() {
  auto& registry = platform::TypeRegistry::Get();
  // Targets find the player's character through the component index.
  registry.RegisterBase<IRunCharacter>();
  // Each string matches its class name; a new target component needs its own line here for this
  // call to register it.
  registry.RegisterComponent<BlockBehaviour>("BlockBehaviour");
  registry.RegisterComponent<DoorBehaviour>("DoorBehaviour");
  registry.RegisterComponent<EnemyBehaviour>("EnemyBehaviour");
  registry.RegisterComponent<PunchingBagBehaviour>("PunchingBagBehaviour");
  registry.RegisterComponent<PunchMeter>("PunchMeter");
}

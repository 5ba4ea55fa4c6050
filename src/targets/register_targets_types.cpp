// The targets' registered component types.
#include "targets/register_targets_types.h"

#include "platform/core/type_registry.h"
#include "targets/block_behaviour.h"
#include "targets/door_behaviour.h"
#include "targets/enemy_behaviour.h"
#include "targets/punch_meter.h"
#include "targets/punching_bag_behaviour.h"

// Ties each of the five target components to a string name in the shared type registry. Each
// string equals its class name, and a new target component needs its own line here to be
// registered with them.
void RegisterTargetsTypes() {
  auto& registry = platform::TypeRegistry::Get();
  registry.RegisterComponent<BlockBehaviour>("BlockBehaviour");
  registry.RegisterComponent<DoorBehaviour>("DoorBehaviour");
  registry.RegisterComponent<EnemyBehaviour>("EnemyBehaviour");
  registry.RegisterComponent<PunchingBagBehaviour>("PunchingBagBehaviour");
  registry.RegisterComponent<PunchMeter>("PunchMeter");
}

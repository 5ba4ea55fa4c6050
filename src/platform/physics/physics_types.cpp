/*
 * Enters the collider base and the concrete physics components in the type registry, each
 * component under the name given here.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

void RegisterPhysicsTypes() {
  TypeRegistry& registry = TypeRegistry::Get();
  // Collider is abstract, since shape() is pure virtual, so it goes in as a base without a name of
  // its own.
  registry.RegisterBase<Collider>();
  registry.RegisterComponent<BoxCollider>("BoxCollider");
  registry.RegisterComponent<SphereCollider>("SphereCollider");
  registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
  registry.RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace platform

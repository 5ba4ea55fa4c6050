// Registers the physics components with the type registry, so scene files can author them.
// Called once at start-up by the app and by tests that load scenes.
#pragma once

namespace platform {

/// Registers BoxCollider, SphereCollider, CapsuleCollider and Rigidbody (safe to call again).
void RegisterPhysicsTypes();

}  // namespace platform

// BulletWorld's write-back after a step: each dynamic body's pose and velocities go back to its
// transform and component, and its colliders follow it in the query world.
#include "platform/bullet/bullet_world_impl.h"
#include "platform/core/transform.h"

namespace platform {
using bullet::ToGlm;

void BulletWorld::Impl::PullBack() {
  for (auto& bp : bodies) {
    BodyEntry& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    const btRigidBody& body = *b.body;
    StoreSimulatedVelocity(*b.rb, ToGlm(body.getLinearVelocity()),
                           ToGlm(body.getAngularVelocity()));
    const btTransform& w = body.getWorldTransform();
    const glm::vec3 p = ToGlm(w.getOrigin());
    const glm::quat r = ToGlm(w.getRotation());
    if (p == b.position && r == b.rotation) continue;
    b.pulledAt = steps;
    Transform& t = b.rb->transform();
    t.SetPosition(p);
    t.SetRotation(r);
    // Keep what the transform reads back, so the next sync sees no move by game code.
    b.position = t.position();
    b.rotation = t.rotation();
    // The colliders moved with the body, not within it: only the query world needs them.
    for (ColliderEntry* e : b.members) UpdateColliderPose(*e, false, false);
  }
}

}  // namespace platform

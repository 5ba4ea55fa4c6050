// Collider: the base of the box, sphere and capsule colliders. The physics world finds it
// through the scene's component index; it registers nothing itself. Queries find it only while
// it is enabled and its object is active; its layer is its object's layer. A collider on an object
// with a Rigidbody, or below one, moves with that body (attachedRigidbody).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/collider_shape.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;

  /// The Rigidbody on this object or the nearest parent that has one, or nullptr (static).
  Rigidbody* attachedRigidbody() const;

  /// A trigger is found by queries but takes no part in collisions.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  /// Centre of the shape in the object's local space (scaled with the object). A centre that is
  /// not a finite number is refused with a warning.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 c);

  /// Kind and unscaled sizes, for the physics backend.
  virtual ColliderShape shape() const = 0;

  void Describe(Fields& f) override;

 protected:
  Collider() = default;
  /// Tells the world a size changed, so the next query or step rebuilds the shape.
  void NotifyChanged();
  /// False, with a warning naming this collider, for a size below 0 or not a finite number.
  bool AcceptSize(float value, const char* what) const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void* entry_ = nullptr;  // the backend's record of this collider
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
};

}  // namespace platform

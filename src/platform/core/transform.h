// Position, rotation and scale of a scene object, and its place in the object tree.
// Left-handed world: +x right, +y up, +z forward. Angles are degrees at every interface; Euler
// turns apply z, then x, then y. World values are cached: a change marks the transform and its
// subtree out of date (stopping at parts already out of date), and the next read recomputes only
// the chain above it. Every change to the world pose bumps worldChangeCount(), and transforms a
// reader tracks through the scene's TransformFeed are handed to it once per change.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class SceneObject;

class Transform : public Object {
 public:
  explicit Transform(SceneObject& owner);
  ~Transform() override;

  SceneObject& object() const { return owner_; }

  // Local values, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat q);
  void SetLocalScale(glm::vec3 s);
  /// Local rotation as Euler degrees (z, then x, then y applied).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  /// World scale, ignoring any shear a rotated parent may add.
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const;  // world +z of this transform
  glm::vec3 right() const;    // world +x
  glm::vec3 up() const;       // world +y

  /// Local-to-world matrix including scale.
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;  // rotation only
  glm::vec3 InverseTransformDirection(glm::vec3 world) const;

  /// Turns so forward points at `target`, keeping `worldUp` as close to up as possible.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
  /// Moves by `delta`, in world space when `world` is true, else along the local axes.
  void Translate(glm::vec3 delta, bool world = false);
  /// Turns by Euler degrees about the local axes (or the world axes when `world` is true).
  void Rotate(glm::vec3 eulerDegrees, bool world = false);
  void Rotate(glm::vec3 axis, float degrees, bool world = false);

  // Tree.
  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  /// The descendant at a slash-separated path of names ("Arm/Hand"), or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too
  Transform* root();

  /// Grows whenever the world pose (position, rotation or scale) may have changed; readers keep
  /// the value they saw to tell whether they must look again.
  uint64_t worldChangeCount() const {
    Refresh();
    return changeCount_;
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class TransformFeed;
  void DetachFromParent();
  /// Marks this transform and everything below it out of date.
  void MarkChanged();
  /// Brings the cached world values up to date (parents first).
  void Refresh() const {
    if (dirty_) Recompute();
  }
  void Recompute() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Cached world values, valid while !dirty_. A dirty transform's whole subtree is dirty.
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool dirty_ = false;
  uint64_t changeCount_ = 0;
  uint8_t trackedBy_ = 0;  // TransformFeed readers watching this transform, one bit each
  uint8_t queuedFor_ = 0;  // readers that have it waiting in their feed
};

/// Left-handed look rotation: forward along `forward`, up as close to `up` as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
/// Rotation from Euler degrees applied z, then x, then y.
glm::quat EulerToQuat(glm::vec3 degrees);
/// Euler degrees (each in [0, 360)) of a rotation, inverse of EulerToQuat.
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace platform

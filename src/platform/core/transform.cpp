// Transform math on glm, with the world values cached (see transform.h for the rules).
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_feed.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// Compared with a squared length it stands for a length of 0.001; compared with a scale it is the
// value itself.
constexpr float kEpsilon = 1e-6f;

// The result lies in [0, 360). fmod keeps the sign, so -90 becomes 270, and a value a hair below
// 360 snaps to 0 so that rounding noise does not show as a full turn.
float WrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f - 1e-4f) w = 0.0f;
  return w;
}

}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // z first, then x, then y
}

// Undoes EulerToQuat by reading the matrix of y * x * z, in which row 1, column 2 holds -sin(x). A
// pitch of -10 comes back as 350.
glm::vec3 QuatToEuler(glm::quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  // Rounding can push the sine just past 1, where asin gives NaN.
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put the whole turn on y
    // With x at 90 only the difference y - z can be told, so (90, 30, 10) comes back as (90, 20,
    // 0): other angles, same rotation.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

// A near-zero direction gives no turn. Forward +z with up +y gives right +x and so the identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::dot(forward, forward) < kEpsilon) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < kEpsilon) {
    // Forward parallel to up: any right axis will do; pick one that keeps the turn small.
    r = glm::cross(std::abs(f.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1), f);
  }
  r = glm::normalize(r);
  // `up` is only a hint: the real up axis is worked out from the other two, so the columns are
  // perpendicular, as quat_cast needs.
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward (left-handed)
  return glm::normalize(glm::quat_cast(basis));
}

Transform::Transform(SceneObject& owner) : Object(owner.id()), owner_(owner) {}

Transform::~Transform() = default;

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(glm::quat q) {
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  MarkChanged();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::MarkChanged() {
  if (dirty_) return;  // its subtree is out of date and queued already
  dirty_ = true;
  // Counts changes from current to out of date, not setter calls: two sets with no refresh between
  // them add one.
  ++changeCount_;
  // Passes on only the bits not queued yet: trackedBy_ 0b011 with queuedFor_ 0b001 sends 0b010.
  if (const uint8_t due = trackedBy_ & static_cast<uint8_t>(~queuedFor_)) {
    owner_.scene().transformFeed().Queue(*this, due);
  }
  for (Transform* c : children_) c->MarkChanged();
}

// Const because it only fills the cache. A point is scaled, then turned, then moved: under an
// unturned parent at x 10 with scale 2, a child at local x 3 lands at 16.
void Transform::Recompute() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    parent_->Refresh();
    world_ = parent_->world_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // A plain product per axis: the skew of a turned child under an unevenly scaled parent is in
    // world_ but not here.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

glm::vec3 Transform::position() const {
  Refresh();
  return glm::vec3(world_[3]);
}

glm::quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(glm::vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkChanged();
}

void Transform::SetRotation(glm::quat q) {
  // Takes the parent's turn off: 120 degrees about y under a parent turned by 90 is stored as 30.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkChanged();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::mat4 Transform::localToWorld() const {
  Refresh();
  return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  Refresh();
  return glm::vec3(world_ * glm::vec4(local, 1.0f));
}

// Undoes the steps of Recompute in reverse, from the root down and without the matrix. An axis
// with near-zero scale gives 0, because its local value cannot be recovered.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return std::abs(b) < kEpsilon ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

// Rotation only, so the length is kept whatever the scale.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < kEpsilon) return;
  SetRotation(LookRotation(dir, worldUp));
}

// A local delta is turned but not scaled: 1 along z moves one world unit forward.
void Transform::Translate(glm::vec3 delta, bool world) {
  SetPosition(position() + (world ? delta : rotation() * delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool world) {
  glm::quat turn = EulerToQuat(eulerDegrees);
  // A turn multiplied on the left acts about the world axes, on the right about the object's own.
  if (world) {
    SetRotation(turn * rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

void Transform::Rotate(glm::vec3 axis, float degrees, bool world) {
  if (glm::dot(axis, axis) < kEpsilon) return;
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (world) {
    SetRotation(turn * rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (!owner_.alive()) {
    // Its memory goes at the end of the frame: a new parent would keep a dangling child.
    Log::Error("Transform::SetParent: '" + owner_.name() + "' is destroyed and takes no parent");
    return;
  }
  if (parent && !parent->owner_.alive()) {
    Log::Error("Transform::SetParent: '" + parent->owner_.name() + "' is destroyed; '" +
               owner_.name() + "' keeps its parent");
    return;
  }
  // IsChildOf counts the transform itself, so this also stops an object from becoming its own
  // parent.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Transform::SetParent: cannot make '" + owner_.name() +
               "' a child of its own descendant '" + parent->owner_.name() + "'");
    return;
  }
  // All four are read before the links change; afterwards they would describe the new place in the
  // tree.
  const bool wasActive = owner_.activeInHierarchy();
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();

  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkChanged();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: world 4 under a parent of 2 is stored as 2. On an axis
    // where the parent's scale is near zero, no local value can restore the old size, so the world
    // value is stored undivided.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    auto safeDiv = [](float a, float b) { return std::abs(b) < kEpsilon ? a : a / b; };
    SetLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  owner_.scene().OnHierarchyChanged(owner_, wasActive);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts the list without this transform, which is taken out before the clamp: in A, B,
// C, moving A to 2 gives B, C, A, and so does 9.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// An empty path gives this transform, and empty parts are skipped, so "/A//B" equals "A/B". The
// first live child with the name is taken without going back: if two are called A, nothing below
// the second is found.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.alive() && c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace platform

// Rig choice and the blend between rigs. The rigs are kept from the component index's notices,
// with a count of when each was last switched on, so a tie needs no scan of the scene.
#include "platform/rig/camera_rig_system.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/rig/camera_rig.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr float kMinFieldOfViewDegrees = 1;  // keeps the projection finite whatever is authored
constexpr float kMaxFieldOfViewDegrees = 179;
constexpr float kBlendDoneEpsilon = 1e-4f;  // frame times summed in floats fall just short of 1

float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void CameraRigSystem::OnAttach(Engine& engine) {
  engine_ = &engine;
  scene_ = &engine.scene();
  ComponentIndex& index = scene_->componentIndex();
  index.Subscribe<CameraRig>(*this);
  // Rigs made before the system came, switched on in creation order.
  for (Component* c : index.All<CameraRig>()) {
    if (c->alive()) rigs_.push_back({static_cast<CameraRig*>(c), ++switchCount_});
  }
}

void CameraRigSystem::OnDetach() {
  if (scene_) scene_->componentIndex().Unsubscribe(*this);
  rigs_.clear();
  driving_ = nullptr;
  warnedOnCamera_.clear();
  scene_ = nullptr;
  engine_ = nullptr;
}

void CameraRigSystem::OnLevelUnloaded() {
  // The next level's first rig cuts to its view rather than sweeping in from the old level.
  driving_ = nullptr;
  drove_ = false;
  blending_ = false;
  warnedOnCamera_.clear();
}

void CameraRigSystem::OnComponentEvent(Component& component, ComponentEvent event) {
  auto* rig = dynamic_cast<CameraRig*>(&component);
  if (!rig) return;
  switch (event) {
    case ComponentEvent::Added:
      rigs_.push_back({rig, ++switchCount_});
      break;
    case ComponentEvent::Removed:
      std::erase_if(rigs_, [rig](const Entry& e) { return e.rig == rig; });
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Activated:
      if (Entry* e = Find(*rig)) e->switchedOn = ++switchCount_;
      break;
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      break;
  }
}

CameraRigSystem::Entry* CameraRigSystem::Find(const CameraRig& rig) {
  for (Entry& e : rigs_) {
    if (e.rig == &rig) return &e;
  }
  return nullptr;
}

CameraRig* CameraRigSystem::drivingRig() const { return driving_.get(); }

CameraRig* CameraRigSystem::PickRig(const Camera* camera) {
  const Entry* best = nullptr;
  for (const Entry& e : rigs_) {
    CameraRig& rig = *e.rig;
    if (!rig.alive() || !rig.isActiveAndEnabled()) continue;
    // A rig on the camera (or below it) would read back its own noise and drift away.
    if (camera && rig.transform().IsChildOf(camera->transform())) {
      if (std::find(warnedOnCamera_.begin(), warnedOnCamera_.end(), &rig) ==
          warnedOnCamera_.end()) {
        warnedOnCamera_.emplace_back(&rig);
        Log::Warning(fmt::format(
            "CameraRig on '{}' is ignored: a rig must sit on its own object, not on the camera "
            "'{}' it drives or below it",
            rig.name(), camera->name()));
      }
      continue;
    }
    if (!best || rig.priority() > best->rig->priority() ||
        (rig.priority() == best->rig->priority() && e.switchedOn > best->switchedOn)) {
      best = &e;
    }
  }
  return best ? best->rig : nullptr;
}

CameraRigSystem::Pose CameraRigSystem::PoseOf(const CameraRig& rig) {
  const Transform& t = rig.transform();
  const NoiseProfile::Offset shake = rig.noise().Current();
  const glm::quat rotation = t.rotation();
  return {t.position() + rotation * shake.position, rotation * EulerToQuat(shake.rotation),
          rig.fieldOfView()};
}

CameraRigSystem::Pose CameraRigSystem::PoseOf(const Camera& camera) {
  const Transform& t = camera.transform();
  return {t.position(), t.rotation(), camera.fieldOfView()};
}

void CameraRigSystem::Layout() {
  if (!engine_) return;
  const Clock& clock = engine_->clock();
  for (const Entry& e : rigs_) {
    CameraRig& rig = *e.rig;
    if (!rig.alive() || !rig.isActiveAndEnabled()) continue;
    rig.Place();
    rig.noise().Advance(clock.deltaTime());
  }

  Camera* camera = Camera::Main();
  if (!camera) return;
  CameraRig* rig = PickRig(camera);
  if (!rig) {
    driving_ = nullptr;
    blending_ = false;
    return;
  }
  if (rig != driving_.get()) {
    // From whatever the camera shows now, mid-blend or shaking included, so nothing jumps.
    blending_ = drove_ && rig->blendInTime() > 0;
    if (blending_) {
      from_ = PoseOf(*camera);
      blendSeconds_ = rig->blendInTime();
      blendElapsed_ = 0;
    }
    driving_ = rig;
    drove_ = true;
  }

  Pose pose = PoseOf(*rig);
  if (blending_) {
    blendElapsed_ += clock.unscaledDeltaTime();
    const float t = blendElapsed_ / blendSeconds_;
    if (t >= 1 - kBlendDoneEpsilon) {
      blending_ = false;
    } else {
      const float w = EaseInOut(std::max(t, 0.0f));
      pose.position = glm::mix(from_.position, pose.position, w);
      pose.rotation = glm::slerp(from_.rotation, pose.rotation, w);
      pose.fieldOfView = glm::mix(from_.fieldOfView, pose.fieldOfView, w);
    }
  }

  // A still view leaves the camera's change count alone, so its readers push nothing.
  Transform& t = camera->transform();
  if (t.position() != pose.position) t.SetPosition(pose.position);
  if (t.rotation() != pose.rotation) t.SetRotation(pose.rotation);
  camera->SetFieldOfView(
      std::clamp(pose.fieldOfView, kMinFieldOfViewDegrees, kMaxFieldOfViewDegrees));
}

}  // namespace platform

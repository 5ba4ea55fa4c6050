// CameraRigSystem: each frame (Phase::Layout, just before the interface layout: after animation
// has posed the followed characters, before rendering) it places every active rig, runs its noise
// on by the frame's scaled time, and lets one rig drive Camera::Main(): the active rig (enabled,
// on an active object) of highest priority, ties to the one switched on last. When the driving
// rig changes, the camera moves from the view it showed to the new rig's over the new rig's
// blendInTime seconds of real time, eased in and out (a pause does not freeze a camera change);
// the first rig of a level cuts. With no active rig the camera is left where it is.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/component_index.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace platform {

class Camera;
class CameraRig;
class Scene;

class CameraRigSystem final : public EngineSystem, private ComponentListener {
 public:
  /// Just ahead of the interface layout, which may read where the camera is.
  static constexpr int kOrder = SystemOrder::kLayout - 10;

  std::string_view systemName() const override { return "CameraRigSystem"; }
  int order() const override { return kOrder; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  void Layout() override;
  void OnLevelUnloaded() override;

  /// The rig that drove the camera this frame, or nullptr (valid for the current call only).
  CameraRig* drivingRig() const;
  /// True while the camera is moving from one rig's view to the next.
  bool blending() const { return blending_; }

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60;
  };
  struct Entry {
    CameraRig* rig;
    uint64_t switchedOn;  // grows each time a rig is switched on: the latest wins a tie
  };

  void OnComponentEvent(Component& component, ComponentEvent event) override;
  Entry* Find(const CameraRig& rig);
  CameraRig* PickRig(const Camera* camera);
  static Pose PoseOf(const CameraRig& rig);
  static Pose PoseOf(const Camera& camera);

  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<Entry> rigs_;
  uint64_t switchCount_ = 0;
  Ref<CameraRig> driving_;
  bool drove_ = false;  // a rig drove the camera since the level loaded: a change blends
  bool blending_ = false;
  Pose from_;
  float blendSeconds_ = 0;
  float blendElapsed_ = 0;
  std::vector<Ref<CameraRig>> warnedOnCamera_;
};

}  // namespace platform

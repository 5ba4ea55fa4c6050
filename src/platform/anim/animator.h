// Animator: plays an AnimatorController's states on a character's bones (objects found by name
// below it, see humanoid_bone.h) and on its own object (scale, rotation, position and the alpha
// of its Graphic, for interface elements). Game code sets parameters by name; the
// AnimatorSystem advances every active animator once a frame in Phase::Animate, before the
// OnAfterAnimation hooks, which may overwrite any bone the pose wrote.
//
// Bones are written absolutely from the rest pose seen when the animator bound to them (its first
// frame, or Rebind()). The own object's values are written relative to a base: when game code
// (a tween, the layout) changed them since the last write, the new value becomes the base.
// Switching the animator or its object off and on again restarts every layer in its default
// state; parameters and layer weights are kept. A parameter or state name the controller does
// not have, or a parameter of another kind, is a warning (once per name) and changes nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_pose.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class Graphic;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  /// Scratch poses the system lends each animator while posing it.
  struct Scratch {
    AnimatorPose result, layer, other;
  };

  AnimatorController* controller() const { return controller_.get(); }
  /// Uses `c` (kept by the caller or DataAssets; it must outlive the animator) from now on;
  /// parameters start at their defaults and every layer in its default state.
  void SetController(AnimatorController* c);

  AnimatorUpdateMode updateMode() const { return updateMode_; }
  /// UnscaledTime keeps interface animations going while the game is paused (time scale 0).
  void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  /// While off, the states and parameters advance as ever but no pose is worked out or written:
  /// a character nobody needs to see move costs its state machine alone, and the first posed
  /// frame after is the pose it would have had. On by default; not stored.
  void SetPoseWrites(bool on) { poseWrites_ = on; }
  bool poseWrites() const { return poseWrites_; }

  // Parameters by name.
  /// Sets a trigger; it stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  /// A bool's value, or whether a trigger is set; false for an unknown name.
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  /// Weight 0–1 of upper layer `layer` (0 mutes it: its bones keep the layers below).
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  /// Starts state `state` at once, on `layer` or (−1) on the first layer that has it.
  void Play(std::string_view state, int layer = -1);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  /// Name of the state layer `layer` is in (or blending into); "" when there is none.
  std::string_view currentStateName(int layer) const;
  bool IsInTransition(int layer) const;
  /// How much of its current state the layer has played (1 per play; loops keep counting).
  float normalizedTime(int layer) const;

  /// Finds the bones again and takes their current local values as the rest pose.
  void Rebind();

  /// Advances by `seconds` and writes the pose unless pose writes are off (the AnimatorSystem
  /// calls it each frame).
  void Advance(float seconds, Scratch& scratch);
  /// Every layer back to its default state at time 0 (on re-enable).
  void RestartStates();

  void Describe(Fields& fields) override;

 private:
  struct Value {
    bool b = false;
    float f = 0.0f;
  };
  struct LayerState {
    int current = 0;
    float time = 0;  // normalised
    int previous = -1;
    float previousTime = 0;
    float blend = 0;  // seconds into the blend
    float blendDuration = 0;
    float weight = 1;
  };
  /// Sets up parameters and layers for the controller when it changed; false with none.
  bool Ready();
  int Parameter(std::string_view name, AnimParameterType type);
  void WarnOnce(std::string_view name, std::string_view what);
  float StateRate(const AnimatorState& s) const;
  float Variant(const AnimatorState& s) const;
  void Step(int layer, float seconds);
  bool Holds(const AnimatorTransition& t, float time) const;
  void Fire(int layer, const AnimatorTransition& t);
  void Evaluate(int layer, int state, float time, AnimatorPose& out) const;
  void Bind();
  void Write(const AnimatorPose& pose);

  DataRef<AnimatorController> controller_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  float speed_ = 1.0f;

  const AnimatorController* readyFor_ = nullptr;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  std::vector<std::string> warned_;
  bool bound_ = false;
  bool poseWrites_ = true;
  std::array<Ref<Transform>, kHumanoidBoneCount> bones_{};
  std::array<BoneOffset, kHumanoidBoneCount> rest_{};
  Ref<Graphic> graphic_;
  // The own object's values: the base the pose is applied to and what was last written.
  glm::vec3 basePosition_{0.0f}, writtenPosition_{0.0f};
  glm::quat baseRotation_{1, 0, 0, 0}, writtenRotation_{1, 0, 0, 0};
  glm::vec3 baseScale_{1.0f}, writtenScale_{1.0f};
  float baseAlpha_ = 1, writtenAlpha_ = 1;
};

}  // namespace platform

PL_ENUM(platform::AnimatorUpdateMode, {"Normal", platform::AnimatorUpdateMode::Normal},
        {"UnscaledTime", platform::AnimatorUpdateMode::UnscaledTime})

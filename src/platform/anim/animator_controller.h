// AnimatorController: a data asset (assets/data/<name>.json) holding one character's or
// element's authored state set: its parameters, and layers of states with transitions on those
// parameters. Animators name it; it is loaded once and shared. Every name in it is checked when it
// loads (transition targets, condition parameters and their kinds, masks), so a running animator
// only looks up indices.
//
// A transition fires when all its conditions hold and, with an exit time, once the state has
// played that much of itself (normalised; 1 is one full play). Trigger parameters a firing
// transition tests are consumed. Any-state transitions are tried first, then the state's own,
// in order; the first that holds wins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/procedural_motion.h"
#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"

namespace platform {

enum class AnimParameterType { Trigger, Bool, Float };
/// If: a trigger is set or a bool is true; IfNot: a bool is false; Greater/Less: a float against
/// the threshold.
enum class AnimConditionMode { If, IfNot, Greater, Less };

struct AnimatorParameter {
  std::string name;
  AnimParameterType type = AnimParameterType::Float;
  bool defaultBool = false;
  float defaultFloat = 0.0f;
  void Describe(Fields& f);
};

struct AnimatorCondition {
  std::string parameter;
  AnimConditionMode mode = AnimConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved at load
  void Describe(Fields& f);
};

struct AnimatorTransition {
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// Blend time in seconds (0 switches at once).
  float duration = 0.1f;
  /// Normalised time the state must have played before the transition may fire; below 0: none.
  float exitTime = -1.0f;
  /// Any-state transitions only: whether one may restart the state already playing.
  bool canTransitionToSelf = false;
  int toIndex = -1;  // resolved at load
  void Describe(Fields& f);
};

struct AnimatorState {
  std::string name;
  AnimMotion motion = AnimMotion::None;
  /// Seconds of one play at speed 1; 0 takes the motion's own length.
  float duration = 0.0f;
  float speed = 1.0f;
  /// A float parameter that multiplies the speed ("attackSpeed"); empty for none.
  std::string speedParameter;
  /// A float parameter handed to the motion as its variant ("dieRate", "dir"); empty for none.
  std::string variantParameter;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;
  int speedIndex = -1;    // resolved at load
  int variantIndex = -1;  // resolved at load
  void Describe(Fields& f);
};

struct AnimatorLayer {
  std::string name;
  /// Starting weight of an upper layer (the base layer always counts fully).
  float weight = 1.0f;
  /// Bone names (and "Self" for the animator's own object) an upper layer moves; empty: all.
  std::vector<std::string> mask;
  /// The state the layer starts in; empty: the first.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  uint32_t maskBits = 0;  // resolved at load
  int defaultIndex = 0;   // resolved at load
  void Describe(Fields& f);
};

class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Index of the parameter named `name`, or -1.
  int FindParameter(std::string_view name) const;
  /// Index of the state named `name` in layer `layer`, or -1.
  int FindState(int layer, std::string_view name) const;

  /// Checks every name and resolves it to an index; throws LoadError naming `file` and the
  /// place. Loading runs it; a controller made in code runs it before use.
  void Resolve(const std::string& file);
  bool resolved() const { return resolved_; }

  void Describe(Fields& f) override;
  void OnLoaded(const std::string& file) override { Resolve(file); }

 private:
  void ResolveTransition(const std::string& file, const std::string& at, int layer,
                         AnimatorTransition& t);
  int RequireParameter(const std::string& file, const std::string& at, const std::string& name,
                       bool floatOnly);
  bool resolved_ = false;
};

}  // namespace platform

PL_ENUM(platform::AnimParameterType, {"Trigger", platform::AnimParameterType::Trigger},
        {"Bool", platform::AnimParameterType::Bool}, {"Float", platform::AnimParameterType::Float})
PL_ENUM(platform::AnimConditionMode, {"If", platform::AnimConditionMode::If},
        {"IfNot", platform::AnimConditionMode::IfNot},
        {"Greater", platform::AnimConditionMode::Greater},
        {"Less", platform::AnimConditionMode::Less})

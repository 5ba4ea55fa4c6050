// The controller's fields and its load-time checks.
#include "platform/anim/animator_controller.h"

#include <cmath>

#include "platform/anim/animator_pose.h"
#include "platform/anim/humanoid_bone.h"
#include "platform/core/load_error.h"

namespace platform {

// Lists the authored fields of a controller and turns the names in them into indices that a
// running animator can use directly. Resolve checks parameters first, then each layer's state
// names, default state and mask, and last its transitions and state parameters, since those look
// up the names checked before. The first fault throws a LoadError with its place in the data, and
// resolved_ becomes true only when the whole pass succeeds.
void AnimatorParameter::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("type", type);
  f.Field("defaultBool", defaultBool);
  f.Field("defaultFloat", defaultFloat);
}

// The resolved index is not listed, because Resolve derives it from the name; the same goes for
// the indices and mask bits of the types below.
void AnimatorCondition::Describe(Fields& f) {
  f.Field("parameter", parameter);
  f.Field("mode", mode);
  f.Field("threshold", threshold);
}

void AnimatorTransition::Describe(Fields& f) {
  f.Field("to", to);
  f.Field("conditions", conditions);
  f.Field("duration", duration);
  f.Field("exitTime", exitTime);
  f.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("motion", motion);
  f.Field("duration", duration);
  f.Field("speed", speed);
  f.Field("speedParameter", speedParameter);
  f.Field("variantParameter", variantParameter);
  f.Field("loop", loop);
  f.Field("transitions", transitions);
}

void AnimatorLayer::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("weight", weight);
  f.Field("mask", mask);
  f.Field("defaultState", defaultState);
  f.Field("states", states);
  f.Field("anyState", anyState);
}

void AnimatorController::Describe(Fields& f) {
  f.Field("parameters", parameters);
  f.Field("layers", layers);
}

// Returns the first match, which Resolve relies on to detect duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  // The range test lets callers pass an unchecked layer and get -1 back.
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Builds a place for error messages: "/layers/0", "states" and 2 give "/layers/0/states/2".
std::string At(const std::string& base, const char* field, size_t i) {
  return base + "/" + field + "/" + std::to_string(i);
}
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Throws instead of returning -1, so a returned index can be used unchecked. `floatOnly` guards
// the uses that read the parameter's float value.
int AnimatorController::RequireParameter(const std::string& file, const std::string& at,
                                         const std::string& name, bool floatOnly) {
  const int i = FindParameter(name);
  if (i < 0)
    throw LoadError(file, at, "the name of a parameter of this controller (got \"" + name + "\")");
  if (floatOnly && parameters[static_cast<size_t>(i)].type != AnimParameterType::Float) {
    throw LoadError(file, at, "a Float parameter (\"" + name + "\" is not one)");
  }
  return i;
}

// The target is looked up in the same layer only, so a transition cannot cross layers.
void AnimatorController::ResolveTransition(const std::string& file, const std::string& at,
                                           int layer, AnimatorTransition& t) {
  t.toIndex = FindState(layer, t.to);
  if (t.toIndex < 0) {
    throw LoadError(file, at + "/to", "the name of a state of this layer (got \"" + t.to + "\")");
  }
  if (!Finite(t.duration) || t.duration < 0) {
    throw LoadError(file, at + "/duration", "a blend time of 0 seconds or more");
  }
  if (!Finite(t.exitTime)) throw LoadError(file, at + "/exitTime", "a number");
  // With neither a condition nor an exit time, Animator::Holds would be true on every step. A
  // negative exit time is fine once there is a condition.
  if (t.conditions.empty() && t.exitTime < 0) {
    throw LoadError(file, at, "at least one condition or an exitTime of 0 or more");
  }
  for (size_t c = 0; c < t.conditions.size(); ++c) {
    AnimatorCondition& cond = t.conditions[c];
    const std::string where = At(at, "conditions", c);
    cond.parameterIndex = RequireParameter(file, where + "/parameter", cond.parameter, false);
    const AnimParameterType type = parameters[static_cast<size_t>(cond.parameterIndex)].type;
    // Ties each mode to the half of the value it reads: Greater and Less need a Float, If takes a
    // Bool or a Trigger, and IfNot takes a Bool alone.
    const bool ok =
        type == AnimParameterType::Float
            ? cond.mode == AnimConditionMode::Greater || cond.mode == AnimConditionMode::Less
            : cond.mode == AnimConditionMode::If ||
                  (cond.mode == AnimConditionMode::IfNot && type == AnimParameterType::Bool);
    if (!ok) {
      throw LoadError(file, where + "/mode",
                      type == AnimParameterType::Float  ? "Greater or Less for a Float parameter"
                      : type == AnimParameterType::Bool ? "If or IfNot for a Bool parameter"
                                                        : "If for a Trigger parameter");
    }
    if (!Finite(cond.threshold)) throw LoadError(file, where + "/threshold", "a number");
  }
}

void AnimatorController::Resolve(const std::string& file) {
  // Cleared first, so a throw during a repeated run does not leave the earlier success standing.
  resolved_ = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& name = parameters[i].name;
    if (name.empty()) throw LoadError(file, At("", "parameters", i) + "/name", "a name");
    // For the names "a", "b", "a", the search at index 2 returns 0, which exposes the duplicate.
    if (FindParameter(name) != static_cast<int>(i)) {
      throw LoadError(file, At("", "parameters", i) + "/name",
                      "a name no other parameter has (\"" + name + "\" is taken)");
    }
  }
  if (layers.empty()) throw LoadError(file, "/layers", "at least one layer");
  for (size_t l = 0; l < layers.size(); ++l) {
    AnimatorLayer& layer = layers[l];
    const int li = static_cast<int>(l);
    const std::string at = At("", "layers", l);
    if (layer.states.empty()) throw LoadError(file, at + "/states", "at least one state");
    if (!Finite(layer.weight)) throw LoadError(file, at + "/weight", "a number");
    // Runs over all states before any transition is resolved, so a target name stands for exactly
    // one state.
    for (size_t s = 0; s < layer.states.size(); ++s) {
      if (FindState(li, layer.states[s].name) != static_cast<int>(s)) {
        throw LoadError(file, At(at, "states", s) + "/name",
                        "a name no other state of the layer has");
      }
    }
    layer.defaultIndex = layer.defaultState.empty() ? 0 : FindState(li, layer.defaultState);
    if (layer.defaultIndex < 0) {
      throw LoadError(file, at + "/defaultState", "the name of a state of this layer");
    }
    // An empty mask means everything; otherwise the bits start at none and each entry adds its
    // own.
    layer.maskBits = layer.mask.empty() ? AnimatorPose::kAll : 0;
    for (size_t m = 0; m < layer.mask.size(); ++m) {
      // Tested before the bone lookup because the animator's own object has a separate bit.
      if (layer.mask[m] == "Self") {
        layer.maskBits |= AnimatorPose::kSelfBit;
        continue;
      }
      const int bone = FindHumanoidBone(layer.mask[m]);
      if (bone < 0) {
        throw LoadError(file, At(at, "mask", m),
                        "a bone name (\"Hips\", \"LeftUpperArm\"...) or \"Self\"");
      }
      // Bone index 3 adds the bit 8; naming a bone twice changes nothing.
      layer.maskBits |= 1u << bone;
    }
    for (size_t t = 0; t < layer.anyState.size(); ++t) {
      ResolveTransition(file, At(at, "anyState", t), li, layer.anyState[t]);
    }
    for (size_t s = 0; s < layer.states.size(); ++s) {
      AnimatorState& state = layer.states[s];
      const std::string sat = At(at, "states", s);
      // 0 is accepted because Animator::StateRate then takes the motion's own length.
      if (!Finite(state.duration) || state.duration < 0) {
        throw LoadError(file, sat + "/duration", "0 (the motion's own length) or more seconds");
      }
      // Zero and negative speeds pass; Animator::StateRate holds such a state still.
      if (!Finite(state.speed)) throw LoadError(file, sat + "/speed", "a number");
      // -1 marks "no parameter", which StateRate tests before it reads a value; the variant index
      // works the same way.
      state.speedIndex =
          state.speedParameter.empty()
              ? -1
              : RequireParameter(file, sat + "/speedParameter", state.speedParameter, true);
      state.variantIndex =
          state.variantParameter.empty()
              ? -1
              : RequireParameter(file, sat + "/variantParameter", state.variantParameter, true);
      for (size_t t = 0; t < state.transitions.size(); ++t) {
        // A transition may name a state further down the list, since the search covers the whole
        // layer.
        ResolveTransition(file, At(sat, "transitions", t), li, state.transitions[t]);
      }
    }
  }
  // Set last, because Animator::Ready takes it as proof that every index is filled in.
  resolved_ = true;
}

}  // namespace platform

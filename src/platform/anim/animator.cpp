// Parameters, the state machine step of each layer, layer blending and the pose write.
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/load_error.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/services/log.h"
#include "platform/ui/graphic.h"

namespace platform {

namespace {

// Turns NaN and infinities into 0 before a parameter value reaches a motion.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// The negated test also sends NaN to 0; a plain v < 0 would let it through.
float Clamp01(float v) { return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v; }

// Walks the tree depth first and keeps the first object found for each bone, so a later one of the
// same bone is ignored. Filled slots are never replaced, which is why Bind empties them first. The
// rest pose is taken in the same step; a bone that isn't found stays unset and Write skips it.
void FindBones(Transform& t, std::array<Ref<Transform>, kHumanoidBoneCount>& bones,
               std::array<BoneOffset, kHumanoidBoneCount>& rest) {
  for (int i = 0; i < t.childCount(); ++i) {
    Transform& child = *t.GetChild(i);
    const int bone = FindHumanoidBone(child.object().name());
    if (bone >= 0 && !bones[static_cast<size_t>(bone)]) {
      bones[static_cast<size_t>(bone)] = &child;
      rest[static_cast<size_t>(bone)] = {child.localRotation(), child.localPosition()};
    }
    FindBones(child, bones, rest);
  }
}

}  // namespace

void Animator::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("controller", controller_);
  f.Field("updateMode", updateMode_);
  f.Field("speed", speed_);
  f.Method("SetTrigger", &Animator::SetTrigger);
  f.Method("ResetTrigger", &Animator::ResetTrigger);
  f.Method("SetBool", &Animator::SetBool);
  f.Method("SetFloat", &Animator::SetFloat);
}

void Animator::SetController(AnimatorController* c) {
  controller_.asset = c;
  controller_.assetName = c ? c->assetName() : std::string();
  // Forgetting the prepared controller makes the next Ready rebuild parameters and layers, even
  // when the same controller is set again.
  readyFor_ = nullptr;
}

// Prepares the animator on first use, so parameters can be set before the first Advance. A
// controller that was not resolved at load is resolved here, and a refusal is logged instead of
// thrown on to game code.
bool Animator::Ready() {
  AnimatorController* c = controller_.get();
  if (!c) return false;
  if (!c->resolved()) {
    try {
      c->Resolve("(controller made in code)");
    } catch (const LoadError& e) {
      Log::Error("Animator on '" + object().name() + "': its controller is refused: " + e.what());
      controller_.asset = nullptr;
      return false;
    }
  }
  // Setup runs once per controller; repeating it on each call would wipe the parameters and states
  // set since.
  if (readyFor_ == c) return true;
  readyFor_ = c;
  values_.assign(c->parameters.size(), Value{});
  for (size_t i = 0; i < values_.size(); ++i) {
    values_[i] = {c->parameters[i].defaultBool, c->parameters[i].defaultFloat};
  }
  layers_.assign(c->layers.size(), LayerState{});
  for (size_t l = 0; l < layers_.size(); ++l) layers_[l].weight = Clamp01(c->layers[l].weight);
  RestartStates();
  return true;
}

// Setting previous to -1 also drops a blend in progress. Before the first Ready there is nothing
// to restart, and Ready itself ends by calling this.
void Animator::RestartStates() {
  const AnimatorController* c = readyFor_;
  if (!c) return;
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerState& ls = layers_[l];
    ls.current = c->layers[l].defaultIndex;
    ls.time = 0;
    ls.previous = -1;
  }
}

// Remembers the name alone, not the message, so a bad name used every frame logs one line, and a
// second problem with the same name stays silent.
void Animator::WarnOnce(std::string_view name, std::string_view what) {
  for (const std::string& w : warned_) {
    if (w == name) return;
  }
  warned_.emplace_back(name);
  Log::Warning("Animator on '" + object().name() + "': " + std::string(what) + " \"" +
               std::string(name) + "\"");
}

// Gives the index into values_, or -1 after a warning. Ready comes first because it is what sizes
// values_ to match the controller's parameters.
int Animator::Parameter(std::string_view name, AnimParameterType type) {
  if (!Ready()) {
    WarnOnce(name, "has no controller; ignored parameter");
    return -1;
  }
  const int i = readyFor_->FindParameter(name);
  if (i < 0) {
    WarnOnce(name, "no parameter named");
    return -1;
  }
  if (readyFor_->parameters[static_cast<size_t>(i)].type != type) {
    WarnOnce(name, "used as another kind than its own: parameter");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimParameterType::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, AnimParameterType::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)].b = value;
}

// Triggers are looked up first, because Parameter would warn about one as being of another kind
// than Bool.
bool Animator::GetBool(std::string_view name) {
  if (Ready()) {
    const int i = readyFor_->FindParameter(name);
    if (i >= 0 &&
        readyFor_->parameters[static_cast<size_t>(i)].type == AnimParameterType::Trigger) {
      return values_[static_cast<size_t>(i)].b;
    }
  }
  const int i = Parameter(name, AnimParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, AnimParameterType::Float);
  if (i >= 0) values_[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(std::string_view name) {
  const int i = Parameter(name, AnimParameterType::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}

// A weight set on layer 0 is stored, but Advance poses that layer at full weight regardless.
void Animator::SetLayerWeight(int layer, float weight) {
  if (!Ready() || layer < 0 || layer >= layerCount()) {
    WarnOnce("layer " + std::to_string(layer), "has no");
    return;
  }
  layers_[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return layers_[static_cast<size_t>(layer)].weight;
}

// Searches from the bottom layer up and stops at the first match. The state starts with a hard
// cut: time returns to 0 and any blend is dropped.
void Animator::Play(std::string_view state, int layer) {
  if (Ready()) {
    for (int l = 0; l < layerCount(); ++l) {
      if (layer >= 0 && l != layer) continue;
      const int s = readyFor_->FindState(l, state);
      if (s < 0) continue;
      LayerState& ls = layers_[static_cast<size_t>(l)];
      ls.current = s;
      ls.time = 0;
      ls.previous = -1;
      return;
    }
  }
  WarnOnce(state, "no state named");
}

std::string_view Animator::currentStateName(int layer) const {
  if (!readyFor_ || layer < 0 || layer >= layerCount()) return {};
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  return readyFor_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.current)].name;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].previous >= 0;
}

float Animator::normalizedTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].time : 0.0f;
}

// Plays per second, since state time counts whole plays. A state of 2 s at speed 1.5 gives 0.75,
// and a speed parameter of 2 doubles that to 1.5.
float Animator::StateRate(const AnimatorState& s) const {
  const float length = s.duration > 0 ? s.duration : ProceduralMotion::LengthSeconds(s.motion);
  float rate = speed_ * s.speed / length;
  if (s.speedIndex >= 0) rate *= values_[static_cast<size_t>(s.speedIndex)].f;
  // A pace of 0 or less (or not a number) holds the state where it is.
  return rate > 0 && std::isfinite(rate) ? rate : 0.0f;
}

float Animator::Variant(const AnimatorState& s) const {
  return s.variantIndex >= 0 ? Finite(values_[static_cast<size_t>(s.variantIndex)].f) : 0.0f;
}

// Every condition must hold. A negative exit time means none; otherwise 0.9 waits for 90% of the
// first play, and since time keeps counting over loops the test stays passed from then on.
bool Animator::Holds(const AnimatorTransition& t, float time) const {
  if (t.exitTime >= 0 && time < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
    switch (c.mode) {
      case AnimConditionMode::If:
        if (!v.b) return false;
        break;
      case AnimConditionMode::IfNot:
        if (v.b) return false;
        break;
      case AnimConditionMode::Greater:
        // Written as a negated comparison so that a NaN parameter fails both Greater and Less.
        if (!(v.f > c.threshold)) return false;
        break;
      case AnimConditionMode::Less:
        if (!(v.f < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Uses up the triggers the transition tested. Parameters are shared and Advance steps layers in
// order, so a trigger spent by a lower layer is already gone when a higher one looks for it in the
// same frame.
void Animator::Fire(int layer, const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    if (readyFor_->parameters[static_cast<size_t>(c.parameterIndex)].type ==
        AnimParameterType::Trigger) {
      values_[static_cast<size_t>(c.parameterIndex)].b = false;
    }
  }
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (t.duration > 0) {
    // The state being left keeps its time and plays on during the blend. If a blend was already
    // running, its older source is dropped here.
    ls.previous = ls.current;
    ls.previousTime = ls.time;
    ls.blend = 0;
    ls.blendDuration = t.duration;
  } else {
    // A duration of 0 is a cut; leaving no previous state also keeps Advance from dividing by a
    // zero blendDuration.
    ls.previous = -1;
  }
  ls.current = t.toIndex;
  ls.time = 0;
}

// Moves time on first, so exit times are tested against this frame's time. At most one transition
// fires per call, and those from any state are tried before the current state's own.
void Animator::Step(int layer, float seconds) {
  const AnimatorLayer& L = readyFor_->layers[static_cast<size_t>(layer)];
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  ls.time += seconds * StateRate(L.states[static_cast<size_t>(ls.current)]);
  if (ls.previous >= 0) {
    ls.previousTime += seconds * StateRate(L.states[static_cast<size_t>(ls.previous)]);
    ls.blend += seconds;
    if (ls.blend >= ls.blendDuration) ls.previous = -1;
  }
  for (const AnimatorTransition& t : L.anyState) {
    // During a blend, current is already the target, so a condition that stays true doesn't
    // restart the state every frame.
    if (t.toIndex == ls.current && !t.canTransitionToSelf) continue;
    if (Holds(t, ls.time)) {
      Fire(layer, t);
      return;
    }
  }
  for (const AnimatorTransition& t : L.states[static_cast<size_t>(ls.current)].transitions) {
    if (Holds(t, ls.time)) {
      Fire(layer, t);
      return;
    }
  }
}

void Animator::Evaluate(int layer, int state, float time, AnimatorPose& out) const {
  const AnimatorState& s =
      readyFor_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  // Looping time 2.25 samples at 0.25; a state that doesn't loop holds its end at 1.
  const float n = s.loop ? time - std::floor(time) : std::min(time, 1.0f);
  out.Reset();
  ProceduralMotion::Evaluate(s.motion, n, Variant(s), out);
}

// Starts each written value equal to its base, so the first Write doesn't take the difference for
// an outside change.
void Animator::Bind() {
  bound_ = true;
  for (auto& b : bones_) b = nullptr;
  FindBones(transform(), bones_, rest_);
  graphic_ = GetComponent<Graphic>();
  const Transform& t = transform();
  basePosition_ = writtenPosition_ = t.localPosition();
  baseRotation_ = writtenRotation_ = t.localRotation();
  baseScale_ = writtenScale_ = t.localScale();
  baseAlpha_ = writtenAlpha_ = graphic_ ? graphic_->color().a : 1.0f;
}

void Animator::Rebind() { Bind(); }

void Animator::Advance(float seconds, Scratch& scratch) {
  if (!Ready()) return;
  if (!bound_) Bind();
  // Negative, NaN or infinite time counts as 0: nothing moves on, but transitions are still tested
  // and the pose is still written.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
  const int count = layerCount();
  // All layers step before the pose check, so triggers and blends go on while pose writes are off.
  for (int l = 0; l < count; ++l) Step(l, seconds);
  if (!poseWrites_) return;

  AnimatorPose& result = scratch.result;
  result.Reset();
  for (int l = 0; l < count; ++l) {
    const AnimatorLayer& L = readyFor_->layers[static_cast<size_t>(l)];
    const LayerState& ls = layers_[static_cast<size_t>(l)];
    const float weight = l == 0 ? 1.0f : ls.weight;
    if (weight <= 0) continue;
    // On an upper layer a state with no motion leaves the layers below as they are.
    auto isEmpty = [&](int s) {
      return l > 0 && L.states[static_cast<size_t>(s)].motion == AnimMotion::None;
    };
    if (isEmpty(ls.current) && ls.previous < 0) continue;
    AnimatorPose& pose = scratch.layer;
    if (isEmpty(ls.current)) {
      // An empty state stands for the pose of the layers below, so blending into or out of it
      // fades the layer rather than snapping to a rest pose.
      pose = result;
    } else {
      Evaluate(l, ls.current, ls.time, pose);
    }
    if (ls.previous >= 0) {
      AnimatorPose& from = scratch.other;
      if (isEmpty(ls.previous)) {
        from = result;
      } else {
        Evaluate(l, ls.previous, ls.previousTime, from);
      }
      // Mixes from the old state towards the new: 0.1 s into a blend of 0.25 s gives the new one a
      // share of 0.4.
      AnimatorPose::BlendInto(from, pose, ls.blend / ls.blendDuration, AnimatorPose::kAll);
      pose = from;
    }
    if (l == 0) {
      result = pose;
    } else {
      // Layer weight and bone mask apply only here, after the layer's own blend is done; the
      // bottom layer replaces the result whole.
      AnimatorPose::BlendInto(result, pose, weight, L.maskBits);
    }
  }
  Write(result);
}

// Bones are set from the rest pose, so nothing builds up over frames. Values are compared before
// each set, so a pose that stands still causes no transform writes.
void Animator::Write(const AnimatorPose& pose) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* t = bones_[i].get();
    if (!t) continue;
    const glm::quat r = glm::normalize(rest_[i].rotation * pose.bones[i].rotation);
    const glm::vec3 p = rest_[i].position + pose.bones[i].position;
    if (t->localRotation() != r) t->SetLocalRotation(r);
    if (t->localPosition() != p) t->SetLocalPosition(p);
  }
  Transform& self = transform();
  // A value someone else changed since the last write is the new base.
  const glm::vec3 position = self.localPosition();
  // With base x 10 and a pose offset of 2, 12 is written. If a tween then sets 15, it differs from
  // 12 and becomes the base, and 17 is written.
  if (position != writtenPosition_) basePosition_ = position;
  writtenPosition_ = basePosition_ + pose.selfPosition;
  if (writtenPosition_ != position) self.SetLocalPosition(writtenPosition_);

  // The transform keeps rotations normalised: remember what it holds, not what was asked.
  const glm::quat rotation = self.localRotation();
  if (rotation != writtenRotation_) baseRotation_ = rotation;
  const glm::quat turned = glm::normalize(baseRotation_ * pose.selfRotation);
  if (turned != rotation) self.SetLocalRotation(turned);
  writtenRotation_ = self.localRotation();

  const glm::vec3 scale = self.localScale();
  if (scale != writtenScale_) baseScale_ = scale;
  writtenScale_ = baseScale_ * pose.selfScale;
  if (writtenScale_ != scale) self.SetLocalScale(writtenScale_);

  if (Graphic* g = graphic_.get()) {
    Color c = g->color();
    // Base 0.8 under a pose alpha of 0.5 writes 0.4. Next frame 0.4 is recognised as the
    // animator's own value and the base stays 0.8; taking it as the base would halve the alpha
    // every frame.
    if (c.a != writtenAlpha_) baseAlpha_ = c.a;
    writtenAlpha_ = baseAlpha_ * pose.selfAlpha;
    if (writtenAlpha_ != c.a) {
      c.a = writtenAlpha_;
      g->SetColor(c);
    }
  }
}

}  // namespace platform

// AnimatorSystem: in Phase::Animate (before the OnAfterAnimation hooks) advances every animator
// that is enabled on an active object by the frame's scaled time (or unscaled time for animators
// that ask for it) and writes its pose. It finds them through the component index and restarts an
// animator's states when it or its object is switched back on.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/component_index.h"
#include "platform/core/engine_system.h"

namespace platform {

class Clock;
class Scene;

class AnimatorSystem final : public EngineSystem, private ComponentListener {
 public:
  std::string_view systemName() const override { return "AnimatorSystem"; }
  int order() const override { return SystemOrder::kAnimation; }

  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  void Animate() override;

  /// Animators posed since the system was added.
  long long posedCount() const { return posedCount_; }

 private:
  void OnComponentEvent(Component& component, ComponentEvent event) override;

  Scene* scene_ = nullptr;
  const Clock* clock_ = nullptr;
  Animator::Scratch scratch_;
  long long posedCount_ = 0;
};

}  // namespace platform

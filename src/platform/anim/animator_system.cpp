// The animation pass over the component index.
#include "platform/anim/animator_system.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

// Listens to the scene's animators while attached and, on each Animate call, advances the live,
// enabled ones by scaled or unscaled frame time. They run one after another because they share one
// scratch buffer.
void AnimatorSystem::OnAttach(Engine& engine) {
  scene_ = &engine.scene();
  clock_ = &engine.clock();
  scene_->componentIndex().Subscribe<Animator>(*this);
}

void AnimatorSystem::OnDetach() {
  if (scene_) scene_->componentIndex().Unsubscribe(*this);
  scene_ = nullptr;
  clock_ = nullptr;
}

void AnimatorSystem::Animate() {
  // The scene pointer is null before OnAttach and after OnDetach, which makes the pass a no-op
  // then.
  if (!scene_) return;
  const float scaled = clock_->deltaTime();
  const float unscaled = clock_->unscaledDeltaTime();
  for (Component* c : scene_->componentIndex().All<Animator>()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    auto* a = static_cast<Animator*>(c);
    a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, scratch_);
    ++posedCount_;
  }
}

void AnimatorSystem::OnComponentEvent(Component& component, ComponentEvent event) {
  if (event == ComponentEvent::Enabled || event == ComponentEvent::Activated) {
    static_cast<Animator&>(component).RestartStates();
  }
}

}  // namespace platform

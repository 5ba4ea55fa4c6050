// An engine service that takes part in the frame: physics, animation, rendering, input, audio.
// Each backend registers one with the Engine; the frame loop calls them in their phases.
#pragma once

namespace platform {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Phase 1: sample input for the frame.
  virtual void SampleInput() {}
  /// Phase 2, after the OnPhysicsStep hooks of each step: push moved objects, step, pull back.
  virtual void StepPhysics(float stepSeconds) { (void)stepSeconds; }
  /// Phase 5, before the OnAfterAnimation hooks: pose skeletons.
  virtual void Animate() {}
  /// Phase 6: draw the frame (after OnDrawDebug hooks when debug shapes are on).
  virtual void Render() {}
  /// A level was unloaded (its objects are gone); a new one is about to load.
  virtual void OnLevelUnloaded() {}
};

}  // namespace platform

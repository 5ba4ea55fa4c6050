// EngineSystem: an engine service that acts on components in named phases of the frame
// (physics, interface, animation, layout, rendering, audio, input). Systems find their
// components through the scene's ComponentIndex and its notices, never through game hooks.
//
// Phases, in frame order (see engine.h): Input, InterfaceEvents (the topmost interface element
// takes a press before game code sees the pointer), PhysicsStep (once per physics step, after the
// OnPhysicsStep hooks), Animate (before OnAfterAnimation), Layout, Render, EndOfFrame (after the
// end-of-frame waits, before deferred destruction); and, outside frames, LevelUnloaded (the old
// level's objects are gone) and LevelLoaded (the new one is built and its OnCreate hooks ran).
// Within a phase systems run by order(), lowest first; equal orders run in the order added. An
// exception thrown by a system is logged naming system and phase, and the frame goes on.
#pragma once

#include <string_view>

namespace platform {

class Engine;

enum class Phase {
  Input,
  InterfaceEvents,
  PhysicsStep,
  Animate,
  Layout,
  Render,
  EndOfFrame,
  LevelUnloaded,
  LevelLoaded,
};
std::string_view PhaseName(Phase phase);

/// The order of the engine's own systems within each phase.
namespace SystemOrder {
inline constexpr int kInput = 100;
inline constexpr int kInterface = 200;
inline constexpr int kPhysics = 300;
inline constexpr int kAnimation = 400;
inline constexpr int kLayout = 500;
inline constexpr int kAudio = 600;
inline constexpr int kRender = 700;
inline constexpr int kAnalytics = 800;
}  // namespace SystemOrder

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  /// Named in logs.
  virtual std::string_view systemName() const = 0;
  /// Place within each phase (see SystemOrder).
  virtual int order() const = 0;

  /// Added to `engine`: subscribe to the component index here.
  virtual void OnAttach(Engine& engine) { (void)engine; }
  /// The engine is shutting down and its scene goes next: unsubscribe, drop every pointer into it.
  virtual void OnDetach() {}

  virtual void SampleInput() {}
  virtual void InterfaceEvents() {}
  /// After the OnPhysicsStep hooks of each step: push moved objects, step, pull back.
  virtual void StepPhysics(float stepSeconds) { (void)stepSeconds; }
  virtual void Animate() {}
  virtual void Layout() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  virtual void OnLevelUnloaded() {}
  virtual void OnLevelLoaded() {}
};

}  // namespace platform

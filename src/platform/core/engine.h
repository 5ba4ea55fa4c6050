// Engine: the clock, the routine scheduler, the scene, the systems and the frame loop.
//
// One frame, in this order:
//   1. input is sampled (Phase::Input), then interface events (Phase::InterfaceEvents);
//   2. zero or more physics steps, from an accumulator of scaled time: pending OnFirstFrame
//      hooks, the OnPhysicsStep hooks, then the physics world steps (Phase::PhysicsStep);
//   3. pending OnFirstFrame hooks, then the OnFrame hooks;
//   4. routines waiting for the next frame, for seconds, for real seconds or on a condition
//      resume; delayed calls run;
//   5. animators pose their skeletons (Phase::Animate); then OnAfterAnimation hooks;
//   6. interface layout (Phase::Layout);
//   7. OnDrawDebug hooks when debug shapes are on; rendering (Phase::Render);
//   8. end-of-frame waits resume; Phase::EndOfFrame;
//   9. deferred destruction; a requested level load takes effect (Phase::LevelUnloaded after the
//      old level goes, Phase::LevelLoaded once the new one is built).
// Steps 8 and 9 run whatever happened before them in the frame.
// There is one Engine at a time; game code reaches it through Engine::Current().
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine_system.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

namespace platform {

class AssetCatalogue;
class DataAssets;

class Engine {
 public:
  /// `assetsRoot` holds scenes/, prefabs/ and data/. Becomes Current() until destroyed.
  explicit Engine(std::filesystem::path assetsRoot);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Clock& clock() { return clock_; }
  RoutineScheduler& routines() { return scheduler_; }
  Scene& scene() { return *scene_; }
  DataAssets& dataAssets() { return *dataAssets_; }
  /// Asset names and handles, the prefab cache and the layer names.
  AssetCatalogue& assets() { return *assets_; }
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }

  /// Runs one frame that took `realSeconds` of wall time (1/60 in headless runs).
  void Frame(float realSeconds);

  /// Sets the global time scale and the physics-step length (0.02 s × scale) together.
  void SetTimeScale(float scale) { clock_.SetTimeScale(scale); }

  // Level scenes, listed by build index in assets/scenes/build.json.
  /// Loads the scene at `buildIndex` now (used at start-up). The file is checked whole before
  /// the current level unloads: on bad data it throws LoadError and the current level stays. Asked
  /// for during a frame or a load, it warns and waits for the end of the frame, as LoadScene does.
  void LoadSceneImmediate(int buildIndex);
  /// Requests a load at the end of this frame (phase 9), as Destroy waits where DestroyImmediate
  /// does not.
  void LoadScene(int buildIndex);
  /// The error of the last load asked for with LoadScene that failed (the level before it
  /// stayed); empty while every such load worked. A headless run ends on it.
  const std::string& loadFailure() const { return loadFailure_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  int sceneCount() const;
  /// Scene file paths by build index, read once from build.json.
  const std::vector<std::string>& buildList() const;

  // Screen size in pixels (the window, or the headless stand-in: a portrait phone's).
  static constexpr int kHeadlessScreenWidth = 1080;
  static constexpr int kHeadlessScreenHeight = 1920;
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

  /// Debug shapes (OnDrawDebug) are drawn only while this is on.
  bool debugShapes() const { return debugShapes_; }
  void SetDebugShapes(bool on) { debugShapes_ = on; }
  /// The game's debug keys (end a level, add coins) answer only while this is on: a program run
  /// with --debug, tests and the bot; a player's game ignores them.
  bool debugKeys() const { return debugKeys_; }
  void SetDebugKeys(bool on) { debugKeys_ = on; }

  /// Frames per second the desktop loop aims for (the game sets it on its first frame).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  // Systems: engine services that act on components in the phases of the frame.
  /// Adds `system` in its order among the others and lets it attach (subscribe to the index).
  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;

 private:
  std::filesystem::path assetsRoot_;
  Clock clock_;
  RoutineScheduler scheduler_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<AssetCatalogue> assets_;
  std::unique_ptr<DataAssets> dataAssets_;
  void InsertSystem(std::unique_ptr<EngineSystem> system);
  /// Runs `call` on every system for `phase`, each isolated: a throw is logged, the rest run.
  template <class F>
  void RunPhase(Phase phase, F&& call);
  void RunFrameBody(float realSeconds);
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<std::string> buildList_;
  mutable bool buildListRead_ = false;
  int activeSceneIndex_ = -1;
  int pendingSceneIndex_ = -1;
  std::string loadFailure_;
  bool inFrame_ = false;  // hooks and routines may be on the stack: no level may unload now
  bool loading_ = false;
  int screenWidth_ = kHeadlessScreenWidth;
  int screenHeight_ = kHeadlessScreenHeight;
  bool debugShapes_ = false;
  bool debugKeys_ = false;
  int targetFrameRate_ = 60;
  Engine* previous_ = nullptr;
};

template <class T>
T& Engine::AddSystem(std::unique_ptr<T> system) {
  T& ref = *system;
  InsertSystem(std::move(system));
  return ref;
}

template <class T>
T* Engine::GetSystem() const {
  for (const auto& s : systems_) {
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  }
  return nullptr;
}

}  // namespace platform

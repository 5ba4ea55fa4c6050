// The frame loop and level loading. The phase order is documented in engine.h.
#include "platform/core/engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/asset_catalogue.h"
#include "platform/core/asset_files.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"

namespace platform {
namespace {
// The engine made last. Each engine remembers the one before it in previous_ and puts it back when
// destroyed, so nested engines must go in reverse order of creation.
Engine* gCurrent = nullptr;
}

Engine::Engine(std::filesystem::path assetsRoot)
    : assetsRoot_(std::move(assetsRoot)),
      scheduler_(clock_),
      scene_(std::make_unique<Scene>(*this)),
      assets_(std::make_unique<AssetCatalogue>(assetsRoot_)),
      dataAssets_(std::make_unique<DataAssets>(assetsRoot_ / "data", assets_.get())),
      previous_(gCurrent) {
  gCurrent = this;
}

Engine::~Engine() {
  // Routines first: their frames may hold Refs into the scene. Systems let go of the scene
  // before it goes, and go themselves after it.
  scheduler_.StopAll();
  for (auto& s : systems_) s->OnDetach();
  scene_.reset();
  systems_.clear();
  // Restored last, so OnDetach and the scene's teardown can still reach this engine through
  // Current().
  gCurrent = previous_;
}

std::string_view PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Input:
      return "Input";
    case Phase::InterfaceEvents:
      return "InterfaceEvents";
    case Phase::PhysicsStep:
      return "PhysicsStep";
    case Phase::Animate:
      return "Animate";
    case Phase::Layout:
      return "Layout";
    case Phase::Render:
      return "Render";
    case Phase::EndOfFrame:
      return "EndOfFrame";
    case Phase::LevelUnloaded:
      return "LevelUnloaded";
    case Phase::LevelLoaded:
      return "LevelLoaded";
  }
  return "?";
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("Engine::Current(): no engine exists");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::InsertSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem& ref = *system;
  // Finds the place after all equal orders: adding 300 to 100, 300, 700 puts it between 300 and
  // 700. It is inserted before OnAttach runs, so GetSystem already finds it there.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), ref.order(),
                             [](int order, const auto& s) { return order < s->order(); });
  systems_.insert(at, std::move(system));
  ref.OnAttach(*this);
}

template <class F>
void Engine::RunPhase(Phase phase, F&& call) {
  // By index: a system may add another from inside its phase.
  for (size_t i = 0; i < systems_.size(); ++i) {
    // Refers to the system itself and not to its slot in the vector, so it stays valid for the
    // call and the log lines if an insertion moves the slots.
    EngineSystem& s = *systems_[i];
    try {
      call(s);
    } catch (const std::exception& e) {
      Log::Error(std::string(s.systemName()) + " threw in phase " + std::string(PhaseName(phase)) +
                 ": " + e.what());
    } catch (...) {
      Log::Error(std::string(s.systemName()) + " threw in phase " + std::string(PhaseName(phase)) +
                 ": an unknown exception");
    }
  }
}

void Engine::RunFrameBody(float realSeconds) {
  RunPhase(Phase::Input, [](EngineSystem& s) { s.SampleInput(); });
  RunPhase(Phase::InterfaceEvents, [](EngineSystem& s) { s.InterfaceEvents(); });

  clock_.BeginFrame(realSeconds);
  while (clock_.TakePhysicsStep()) {
    // Repeated for each step, so that components created during one step get their first-frame
    // hook before the next step's physics hooks.
    scene_->RunFirstFrames();
    clock_.SetInPhysicsStep(true);
    scene_->RunHook(kHookPhysicsStep);
    // Read once, after the hooks, and captured by value: every system in this phase steps by the
    // same length.
    const float step = clock_.fixedDeltaTime();
    RunPhase(Phase::PhysicsStep, [step](EngineSystem& s) { s.StepPhysics(step); });
    clock_.SetInPhysicsStep(false);
  }

  scene_->RunFirstFrames();
  scene_->RunHook(kHookFrame);

  scheduler_.ResumeFramePhase();

  RunPhase(Phase::Animate, [](EngineSystem& s) { s.Animate(); });
  scene_->RunHook(kHookAfterAnimation);

  RunPhase(Phase::Layout, [](EngineSystem& s) { s.Layout(); });

  if (debugShapes_) scene_->RunHook(kHookDrawDebug);
  RunPhase(Phase::Render, [](EngineSystem& s) { s.Render(); });
}

void Engine::Frame(float realSeconds) {
  // Clears the flag on every way out, including an exception that is not a std::exception and so
  // passes the catch below.
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  try {
    RunFrameBody(realSeconds);
  } catch (const std::exception& e) {
    // Hooks, routines and systems catch their own; this is the engine's own fault. The end of
    // the frame still runs, so no wait or destruction is left hanging.
    Log::Error(std::string("Frame: ") + e.what());
  }
  // Needed when the body threw in the middle of a step and skipped its own reset; otherwise it
  // changes nothing.
  clock_.SetInPhysicsStep(false);

  scheduler_.ResumeEndOfFramePhase();
  RunPhase(Phase::EndOfFrame, [](EngineSystem& s) { s.EndOfFrame(); });

  scene_->FlushDestroyed();
  // Lowered before the load, because LoadSceneImmediate would otherwise see a running frame and
  // only queue the request again.
  inFrame_ = false;
  if (pendingSceneIndex_ >= 0) {
    // Emptied before loading: a request made by the new level's hooks is then kept for the next
    // frame, and a failed load is not tried again each frame.
    int index = std::exchange(pendingSceneIndex_, -1);
    try {
      LoadSceneImmediate(index);
    } catch (const std::exception& e) {
      // Set only for loads that waited for the end of a frame; a direct LoadSceneImmediate throws
      // to its caller instead. A later successful load does not clear it.
      loadFailure_ = e.what();
      Log::Error(std::string("Level load failed: ") + e.what());
    }
  }
}

const std::vector<std::string>& Engine::buildList() const {
  // A flag and not a test for an empty list, since an empty array is a valid file. It is set after
  // the whole list has been read, so a failed read is tried again on the next call.
  if (buildListRead_) return buildList_;
  const std::string file = "scenes/build.json";
  nlohmann::json j = AssetFiles::ReadJson(assetsRoot_ / file, file);
  if (!j.is_array()) throw LoadError(file, "", "a JSON array of scene paths");
  std::vector<std::string> list;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) throw LoadError(file, "/" + std::to_string(i), "a scene path string");
    list.push_back(j[i].get<std::string>());
  }
  buildList_ = std::move(list);
  buildListRead_ = true;
  return buildList_;
}

int Engine::sceneCount() const { return static_cast<int>(buildList().size()); }

void Engine::LoadSceneImmediate(int buildIndex) {
  if (inFrame_ || loading_) {
    Log::Warning("LoadSceneImmediate(" + std::to_string(buildIndex) +
                 ") during a frame or a level load: it takes effect at the end of the frame");
    // Holds one request, so the latest wins. The range is not checked here; a bad index shows up
    // as a logged failure when Frame performs the load.
    pendingSceneIndex_ = buildIndex;
    return;
  }
  const auto& list = buildList();
  // With three scenes listed, 0 to 2 pass and 3 throws.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    throw LoadError("scenes/build.json", "",
                    "a scene at build index " + std::to_string(buildIndex) + " (the list has " +
                        std::to_string(list.size()) + ")");
  }
  // Checked whole before anything unloads: a bad level leaves the current one running.
  SceneLoader loader(*scene_);
  SceneLoader::Plan plan = loader.PlanScene(list[static_cast<size_t>(buildIndex)]);
  // OnDestroy and OnCreate hooks run from here: a load they ask for waits too.
  loading_ = true;
  try {
    scene_->UnloadLevel();
    RunPhase(Phase::LevelUnloaded, [](EngineSystem& s) { s.OnLevelUnloaded(); });
    // Changed between the two halves: systems told of the unload still read the old index, while
    // hooks run by the build read the new one.
    activeSceneIndex_ = buildIndex;
    loader.Build(plan);
    RunPhase(Phase::LevelLoaded, [](EngineSystem& s) { s.OnLevelLoaded(); });
  } catch (...) {
    // If this stayed true, every later load would only be queued again and never run.
    loading_ = false;
    throw;
  }
  loading_ = false;
}

// Only records the index, so it can be called from any hook or routine; Frame treats a negative
// value as no request.
void Engine::LoadScene(int buildIndex) { pendingSceneIndex_ = buildIndex; }

}  // namespace platform

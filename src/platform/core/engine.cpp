// The frame loop and level loading. The phase order is documented in engine.h.
#include "platform/core/engine.h"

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
  // Routines first: their frames may hold Refs into the scene.
  scheduler_.StopAll();
  scene_.reset();
  systems_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("Engine::Current(): no engine exists");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Frame(float realSeconds) {
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  for (auto& s : systems_) s->SampleInput();

  clock_.BeginFrame(realSeconds);
  while (clock_.TakePhysicsStep()) {
    scene_->RunFirstFrames();
    clock_.SetInPhysicsStep(true);
    scene_->RunHook(kHookPhysicsStep);
    for (auto& s : systems_) s->StepPhysics(clock_.fixedDeltaTime());
    clock_.SetInPhysicsStep(false);
  }

  scene_->RunFirstFrames();
  scene_->RunHook(kHookFrame);

  scheduler_.ResumeFramePhase();

  for (auto& s : systems_) s->Animate();
  scene_->RunHook(kHookAfterAnimation);

  if (debugShapes_) scene_->RunHook(kHookDrawDebug);
  for (auto& s : systems_) s->Render();

  scheduler_.ResumeEndOfFramePhase();

  scene_->FlushDestroyed();
  inFrame_ = false;
  if (pendingSceneIndex_ >= 0) {
    int index = std::exchange(pendingSceneIndex_, -1);
    try {
      LoadSceneNow(index);
    } catch (const std::exception& e) {
      Log::Error(std::string("Level load failed: ") + e.what());
    }
  }
}

const std::vector<std::string>& Engine::buildList() const {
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

void Engine::LoadSceneNow(int buildIndex) {
  if (inFrame_ || loading_) {
    Log::Warning("LoadSceneNow(" + std::to_string(buildIndex) +
                 ") during a frame or a level load: it takes effect at the end of the frame");
    pendingSceneIndex_ = buildIndex;
    return;
  }
  const auto& list = buildList();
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
    for (auto& s : systems_) s->OnLevelUnloaded();
    activeSceneIndex_ = buildIndex;
    loader.Build(plan);
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
}

void Engine::LoadScene(int buildIndex) { pendingSceneIndex_ = buildIndex; }

}  // namespace platform

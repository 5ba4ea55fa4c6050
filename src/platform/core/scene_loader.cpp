// SceneLoader's public side. Loading runs in passes: (1) the object tree is planned from the JSON
// with every prefab expanded and every override applied; (2) the plan is checked whole: each
// component is made outside the scene and its fields read, and every reference and event is
// resolved against the plan, still touching nothing in the scene; (3) objects are made inside a
// scene batch, the checked components attached to them and references set to what was made. A
// prefab instanced again after its first check skips pass 2 and reads its fields in pass 3. The
// passes live in SceneLoader::Load (scene_loader_load.h).
// Called by Engine::LoadSceneImmediate and by game code that spawns prefabs.
#include "platform/core/scene_loader.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/core/asset_catalogue.h"
#include "platform/core/asset_files.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader_load.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

}  // namespace

SceneLoader::Plan::Plan(std::unique_ptr<Load> load) : load_(std::move(load)) {}
SceneLoader::Plan::Plan(Plan&&) noexcept = default;
SceneLoader::Plan& SceneLoader::Plan::operator=(Plan&&) noexcept = default;
SceneLoader::Plan::~Plan() = default;

SceneLoader::SceneLoader(Scene& scene) : scene_(scene) {}

SceneLoader::Plan SceneLoader::PlanScene(const std::string& relativePath) {
  fs::path path = AssetFiles::Resolve(scene_.engine().assetsRoot(), relativePath, relativePath, "");
  auto load = std::make_unique<Load>(scene_);
  load->PlanScene(AssetFiles::ReadJson(path, relativePath), relativePath);
  return Plan(std::move(load));
}

SceneLoader::Plan SceneLoader::PlanSceneText(const std::string& text, const std::string& fileName) {
  auto load = std::make_unique<Load>(scene_);
  load->PlanScene(AssetFiles::ParseJson(text, fileName), fileName);
  return Plan(std::move(load));
}

std::vector<SceneObject*> SceneLoader::Build(Plan& plan) {
  if (!plan.load_) throw std::logic_error("SceneLoader::Build: an empty plan");
  return plan.load_->Build();
}

std::vector<SceneObject*> SceneLoader::LoadScene(const std::string& relativePath) {
  Plan plan = PlanScene(relativePath);
  return Build(plan);
}

std::vector<SceneObject*> SceneLoader::LoadSceneText(const std::string& text,
                                                     const std::string& fileName) {
  Plan plan = PlanSceneText(text, fileName);
  return Build(plan);
}

SceneObject& SceneLoader::LoadPrefab(const std::string& name) {
  AssetCatalogue& assets = scene_.engine().assets();
  const std::string file = "prefabs/" + name + ".json";
  const int handle = assets.Resolve(AssetKind::Prefab, name, file, "");
  // Checked whole the first time; after that the cached document is only planned and built.
  const bool check = !assets.PrefabChecked(handle);
  Load load(scene_);
  if (check) assets.SetPrefabChecked(handle, true);
  try {
    load.PlanPrefab(name, check);
  } catch (...) {
    if (check) assets.SetPrefabChecked(handle, false);
    throw;
  }
  return *load.Build().front();
}

SceneObject& SceneLoader::Instantiate(const PrefabRef& prefab) {
  if (prefab.empty()) throw std::invalid_argument("SceneLoader::Instantiate: an empty PrefabRef");
  return LoadPrefab(prefab.name);
}

}  // namespace platform

// Fuzz target: a scene file's text through SceneLoader::LoadSceneText. A bad file must be a
// LoadError that leaves nothing in the scene; a good one loads and is destroyed again.
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_world.h"
#include "platform/core/load_error.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzWorld::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Scene& scene = FuzzWorld::Get().engine().scene();
  const size_t before = scene.objectCount();
  try {
    const std::vector<platform::SceneObject*> roots = platform::SceneLoader(scene).LoadSceneText(
        std::string(InputText(data, size)), "scenes/fuzz.json");
    for (platform::SceneObject* root : roots) scene.DestroyImmediate(*root);
  } catch (const platform::LoadError&) {
    FuzzWorld::Check(scene.objectCount() == before, "a refused scene left objects behind");
  }
  scene.FlushDestroyed();
  FuzzWorld::Check(scene.objectCount() == before, "a loaded scene outlived its destruction");
  return 0;
}

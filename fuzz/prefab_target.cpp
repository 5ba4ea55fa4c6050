// Fuzz target: a prefab file's text through SceneLoader::LoadPrefab. The input is written as
// assets/prefabs/fuzz_input.json; it may instance the fixed prefabs (crate, stack) or itself.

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
  FuzzWorld& world = FuzzWorld::Get();
  world.WriteAsset("prefabs/fuzz_input.json", InputText(data, size));
  // The engine keeps each prefab it parsed: a new one sees this input, not the first.
  platform::Scene& scene = world.FreshEngine().scene();
  const size_t before = scene.objectCount();
  try {
    scene.DestroyImmediate(platform::SceneLoader(scene).LoadPrefab("fuzz_input"));
  } catch (const platform::LoadError&) {
    FuzzWorld::Check(scene.objectCount() == before, "a refused prefab left objects behind");
  }
  scene.FlushDestroyed();
  FuzzWorld::Check(scene.objectCount() == before, "a loaded prefab outlived its destruction");
  return 0;
}

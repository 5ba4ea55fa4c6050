// What the draw list leaves out of a frame's meshes: those wholly past the fog's end below the
// horizon (nothing there can colour a pixel but the fog: the world's quads take it too), and,
// through the mesh cells, whole cells that cannot show, with the same result as testing every
// renderer alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/null/null_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/frame/draw_list_builder.h"
#include "platform/render/frame/mesh_cells.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A level camera 4 units up with sky and fog (fog ends at 150 units, its far plane 1000 away),
// looking along +z; cubes are named by what the test expects of them.
class MeshCullingTest : public testing_support::EngineFixture {
 protected:
  MeshCullingTest() {
    engine->SetScreenSize(540, 960);
    renderer = engine->GetSystem<NullRenderer>();
  }

  Camera& MakeCamera() {
    SceneObject& o = scene().CreateObject("Camera");
    o.transform().SetPosition({0, 4, 0});
    auto& cam = o.AddComponent<Camera>();
    cam.SetAtmosphere(true);
    return cam;
  }
  MeshRenderer& MakeCube(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
    SceneObject& o = scene().CreateObject(name, parent);
    o.transform().SetPosition(at);
    return o.AddComponent<MeshRenderer>();
  }

  // The drawn cubes' x positions, in drawing order.
  std::vector<float> Drawn() const {
    std::vector<float> xs;
    for (const DrawList::MeshBatch& b : renderer->drawList().batches) {
      for (const DrawList::MeshInstance& i : b.instances) xs.push_back(i.model[3].x);
    }
    return xs;
  }

  NullRenderer* renderer = nullptr;
};

TEST_F(MeshCullingTest, PastTheFogsEndOnlyWhatCannotColourAPixelIsLeftOut) {
  Camera& cam = MakeCamera();
  // A unit cube's sphere has a radius of 0.87; the fog's end plus its margin is 151.5.
  MakeCube("just inside the fog's end", {1, 0, 150});
  MakeCube("past the fog's end", {2, 0, 153});
  MakeCube("past the fog's end but above the eye", {3, 4, 153});
  MakeCube("straddling the eye's height", {4, 3.5f, 153});
  RunFrames(1);
  EXPECT_EQ(Drawn(), (std::vector<float>{1, 3, 4}));

  // Rolled, the sky's horizon is no screen row: nothing is left out for the fog.
  cam.transform().SetLocalEulerAngles({0, 0, 5});
  RunFrames(1);
  EXPECT_EQ(Drawn().size(), 4u);

  // Without the sky, the clear colour is not the fog's: nothing either.
  cam.transform().SetLocalEulerAngles({0, 0, 0});
  cam.SetAtmosphere(false);
  RunFrames(1);
  EXPECT_EQ(Drawn().size(), 4u);
}

TEST_F(MeshCullingTest, CellsFollowWhatMovesAndEachRendererKeepsItsOwnBounds) {
  MakeCamera();
  SceneObject& holder = scene().CreateObject("Holder");
  holder.transform().SetPosition({0, 0, 400});  // far past the fog
  MakeCube("under the far holder", {1, 0, 400}, &holder.transform());
  // Its parent stands far away, but it reaches near: a child is tested by its own place.
  MakeCube("near, under the far holder", {2, 0, 20}, &holder.transform());
  MakeCube("far, still", {3, 0, 300});
  RunFrames(1);
  ASSERT_NE(engine->GetSystem<MeshCells>(), nullptr);
  EXPECT_EQ(Drawn(), (std::vector<float>{2}));

  // The holder comes near: its children move with it, one into view, one behind the camera.
  holder.transform().SetPosition({0, 0, 30});
  RunFrames(1);
  EXPECT_EQ(Drawn(), (std::vector<float>{1}));

  // Back again, and the still one comes near: drawn in the index's order, not the cells'.
  holder.transform().SetPosition({0, 0, 400});
  scene().Find("far, still")->transform().SetPosition({3, 0, 10});
  RunFrames(1);
  EXPECT_EQ(Drawn(), (std::vector<float>{2, 3}));

  // Gone, it is gone from its cell too.
  scene().DestroyImmediate(*scene().Find("far, still"));
  RunFrames(1);
  EXPECT_EQ(Drawn(), (std::vector<float>{2}));
}

TEST_F(MeshCullingTest, TheCellsDrawWhatTestingEveryRendererDraws) {
  // A field of cubes in front of, beside and behind the camera, near and far, with children
  // scaled through their parents, some switched off: the builder with the cells and a builder
  // in a scene walk of its own see the same list.
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 4, 0],
     "components": [{"type": "Camera", "fields": {"atmosphere": true}}]},
    {"name": "Big", "position": [0, 0, 90], "scale": [30, 1, 30],
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane"}}]}
  ]})";
  SceneLoader(scene()).LoadSceneText(kScene, "field.json");
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>((i * 37) % 61 - 30);
    const float z = static_cast<float>((i * 53) % 401 - 40);
    MeshRenderer& r = MakeCube("Cube", {x, static_cast<float>(i % 3), z});
    if (i % 17 == 0) r.object().SetActive(false);
    if (i % 23 == 0) r.object().transform().SetLocalScale(glm::vec3(12));
  }
  RunFrames(1);
  const DrawList& withCells = renderer->drawList();
  ASSERT_GT(withCells.meshCount(), 10u);

  // Without the cells: the builder walks every renderer.
  auto walk = [&](DrawList& out) {
    MeshCells* cells = engine->GetSystem<MeshCells>();
    cells->OnDetach();
    DrawListBuilder().Build(*engine, out);
    cells->OnAttach(*engine);
  };
  DrawList alone;
  walk(alone);
  ASSERT_EQ(alone.batches.size(), withCells.batches.size());
  for (size_t b = 0; b < alone.batches.size(); ++b) {
    ASSERT_EQ(alone.batches[b].instances.size(), withCells.batches[b].instances.size());
    for (size_t i = 0; i < alone.batches[b].instances.size(); ++i) {
      EXPECT_EQ(alone.batches[b].instances[i].model, withCells.batches[b].instances[i].model);
    }
  }
}

}  // namespace

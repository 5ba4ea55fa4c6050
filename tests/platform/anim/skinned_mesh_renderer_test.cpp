// Blend-shape weights: kept within 0–100, bad indices and weights refused with a warning, read
// from level files and carried by copies.
#include "platform/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Sets blend-shape weights by index and reads them back, first through direct calls and then
// through a level file and a copied object. A weight outside the range is clamped in silence,
// while a bad index is refused with a warning and reads as 0.
class SkinnedMeshRendererTest : public testing_support::EngineFixture {};

TEST_F(SkinnedMeshRendererTest, WeightsStayWithinRangeAndBadCallsChangeNothing) {
  auto& r = scene().CreateObject("Meter").AddComponent<SkinnedMeshRenderer>();
  struct Case {
    int index;
    float weight;
    float expected;
    bool warns;
  };
  // The two bad indices lie just outside each end: -1 and kMaxBlendShapes, which is one past the
  // last valid index.
  const Case cases[] = {
      {0, 40, 40, false}, {0, 150, 100, false},
      {0, -5, 0, false},  {1, 12.5f, 12.5f, false},
      {-1, 50, 0, true},  {SkinnedMeshRenderer::kMaxBlendShapes, 50, 0, true},
  };
  for (const Case& k : cases) {
    // Cleared for each row, so that a warning from one case cannot count for the next.
    Log::ClearCaptured();
    r.SetBlendShapeWeight(k.index, k.weight);
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(k.index), k.expected) << k.index << " " << k.weight;
    EXPECT_EQ(Log::CapturedContains(Log::Level::Warning, "blend shape"), k.warns);
  }
  // 30 is neither end of the range nor the default, so a NaN that was clamped or reset the weight
  // would show. NaN compares false with everything, so a plain range check can let it through.
  r.SetBlendShapeWeight(0, 30);
  r.SetBlendShapeWeight(0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(0), 30);
}

TEST_F(SkinnedMeshRendererTest, WeightsLoadFromFilesAndCopyWithTheObject) {
  auto objects = SceneLoader(scene()).LoadSceneText(R"({"objects": [{"name": "Meter",
      "components": [{"type": "SkinnedMeshRenderer",
                      "fields": {"mesh": "cylinder", "blendShapeWeights": [25, 400]}}]}]})",
                                                    "scenes/test.json");
  auto& r = *objects.at(0)->GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(r.mesh().name, "cylinder");
  EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(0), 25);
  EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(1), 100);
  // Changed after loading so that the copy must take the current weight, 70, and not the 25 from
  // the file.
  r.SetBlendShapeWeight(0, 70);
  auto& copy = *scene().Instantiate(*objects.at(0)).GetComponent<SkinnedMeshRenderer>();
  EXPECT_FLOAT_EQ(copy.GetBlendShapeWeight(0), 70);
  EXPECT_TRUE(dynamic_cast<MeshRenderer*>(&copy)) << "drawn as the mesh it names";
}

}  // namespace

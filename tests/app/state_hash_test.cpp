// The state hash sees every reflected field, not only names and transforms.
#include "app/state_hash.h"

#include <gtest/gtest.h>

#include "app/app_types.h"
#include "app/demo_mover.h"
#include "platform/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

class StateHashTest : public testing_support::EngineFixture {
 protected:
  StateHashTest() { app::RegisterAppTypes(); }

  // Builds a new engine on each call, so two hashes never share a scene. `fields` is pasted in as
  // raw JSON and must be a whole object, braces included. The scene stays loaded afterwards, so a
  // test can change it and hash it again.
  uint64_t HashOf(const std::string& fields, float markerY = 1.0f) {
    engine = std::make_unique<platform::Engine>(testing_support::AssetsDir());
    platform::SceneLoader(scene()).LoadSceneText(
        R"({"objects": [{"name": "Mover", "components": [{"type": "DemoMover", "fields": )" +
            fields + R"(}], "children": [{"name": "Marker", "position": [0, )" +
            std::to_string(markerY) + R"(, 0]}]}]})",
        "scenes/hash.json");
    return app::StateHash::Of(scene());
  }
};

TEST_F(StateHashTest, SameStateSameHashAnyFieldDifferenceDiffers) {
  const std::string base = R"({"hopSeconds": 0.25, "swerve": 0.5, "hopLength": 1})";
  const uint64_t reference = HashOf(base);
  // Without this check the inequalities below would prove nothing, since a hash that varied
  // between loads would pass them too.
  EXPECT_EQ(HashOf(base), reference) << "deterministic";
  // Each case changes one value from the reference: hopLength 1 to 2, swerve 0.5 to 0.25, or
  // markerY 1 to 2.
  struct Case {
    const char* what;
    std::string fields;
    float markerY;
  } cases[] = {
      {"another float field", R"({"hopSeconds": 0.25, "swerve": 0.5, "hopLength": 2})", 1.0f},
      {"a float field", R"({"hopSeconds": 0.25, "swerve": 0.25, "hopLength": 1})", 1.0f},
      {"a child's position", base, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NE(HashOf(c.fields, c.markerY), reference) << c.what;
}

TEST_F(StateHashTest, ADisabledComponentChangesTheHash) {
  const uint64_t before = HashOf("{}");
  // Changes the scene HashOf left loaded, so no reload comes between the two hashes.
  scene().Find("Mover")->GetComponent<app::DemoMover>()->SetEnabled(false);
  EXPECT_NE(app::StateHash::Of(scene()), before);
}

}  // namespace

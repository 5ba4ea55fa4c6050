// The high-score marker: reading the stored point (table of texts), the marker placed from the
// store or left where it was authored, and a record moved only by a farther point, measured in
// the finish area's own space.
#include "run/finish_handler.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class FinishHandlerTest : public testing_support::EngineFixture {
 protected:
  /// A finish area at z 100 turned half round (its local z runs along world −z), with the
  /// marker authored at local (0, 0, 2).
  FinishHandler& MakeArea() {
    SceneObject& area = scene().CreateObject("Finish");
    area.transform().SetPosition({0, 0, 100});
    area.transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    auto& handler = area.AddComponent<FinishHandler>();
    Transform& marker = scene().CreateObject("Marker", &area.transform()).transform();
    marker.SetLocalPosition({0, 0, 2});
    handler.highScore = &marker;
    return handler;
  }
  std::string stored() const { return store.GetString(FinishHandler::kHighScoreKey); }
};

TEST_F(FinishHandlerTest, StoredTextsReadAsAPointOrAsNoRecord) {
  struct Case {
    const char* text;
    std::optional<glm::vec3> point;
  };
  const Case cases[] = {
      {"1,0,12.5", glm::vec3(1, 0, 12.5f)},
      {"-3.25,1e2,0", glm::vec3(-3.25f, 100, 0)},
      {"1,2,3,4", glm::vec3(1, 2, 3)},  // the first three parts count
      {"", std::nullopt},
      {"1,2", std::nullopt},
      {"1,,3", std::nullopt},
      {"1,2,x", std::nullopt},
      {"1;2;3", std::nullopt},
      {"nan,1,2", std::nullopt},  // a damaged file: no record lies there
      {"1,inf,2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FinishHandler::ParsePoint(c.text), c.point) << '"' << c.text << '"';
  }
}

TEST_F(FinishHandlerTest, TheMarkerStandsAtTheStoredPointOrWhereItWasAuthored) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    glm::vec3 marker;
    bool warned;
  };
  const Case cases[] = {
      {"1,0,12.5", {1, 0, 12.5f}, false},
      {nullptr, {0, 0, 2}, false},
      {"1,2", {0, 0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    store.DeleteAll();
    Log::ClearCaptured();
    if (c.stored) store.SetString(FinishHandler::kHighScoreKey, c.stored);
    FinishHandler& handler = MakeArea();
    RunFrames(1);
    EXPECT_EQ(handler.highScore->localPosition(), c.marker);
    EXPECT_EQ(handler.highScorePos, c.marker);
    EXPECT_EQ(Log::CapturedContains(Log::Level::Warning, "high score"), c.warned);
    scene().DestroyImmediate(handler.object());
  }
}

TEST_F(FinishHandlerTest, OnlyAFartherPointMovesTheMarkerAlongItsZAndIsStored) {
  store.SetString(FinishHandler::kHighScoreKey, "1,0,5");
  FinishHandler& handler = MakeArea();
  RunFrames(1);

  handler.SetHighScorePos({0, 0, 97});  // local z 3: short of the record
  EXPECT_EQ(handler.highScore->localPosition(), glm::vec3(1, 0, 5));
  EXPECT_EQ(stored(), "1,0,5");

  handler.SetHighScorePos({0.5f, 1, 92});  // local (−0.5, 1, 8)
  const glm::vec3 marker = handler.highScore->localPosition();
  EXPECT_FLOAT_EQ(marker.z, 8.0f);
  EXPECT_FLOAT_EQ(marker.x, 1.0f) << "within a run the marker moves along z only";
  EXPECT_FLOAT_EQ(marker.y, 0.0f);
  const auto kept = FinishHandler::ParsePoint(stored());
  ASSERT_TRUE(kept);
  EXPECT_NEAR(kept->x, -0.5f, 1e-5f) << "the character's own x and y are stored";
  EXPECT_NEAR(kept->y, 1.0f, 1e-5f);
  EXPECT_NEAR(kept->z, 8.0f, 1e-5f);

  handler.SetHighScorePos({0, 0, 92});  // level with the record: not farther
  EXPECT_EQ(FinishHandler::ParsePoint(stored()), kept);
}

}  // namespace

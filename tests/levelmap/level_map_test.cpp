// The level map: a small level's marks stand where its objects stand, in their colours, over the
// strips the track is cut into, and a run's path and losses are drawn where they happened.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelmap/level_map_painter.h"
#include "levelmap/level_survey.h"
#include "levelmap/run_trace.h"
#include "platform/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using levelmap::LevelMapPainter;
using levelmap::LevelSurvey;
using levelmap::MapMark;
using Kind = MapMark::Kind;

// A track 8 wide and 150 long (three strips), two sections, and one thing of each kind; the
// fighter and the second obstacle stand in the second strip.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Track", "position": [0, 0, -10], "scale": [1, 1, 150], "children": [
    {"name": "Ground", "position": [0, -0.5, 0.5], "scale": [8, 1, 1],
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}]},
  {"name": "Sections", "children": [
    {"name": "Opening", "position": [0, 0, 5]},
    {"name": "Fighters", "position": [0, 0, 70]}]},
  {"prefab": "obstacle", "position": [-2.4, 0, 12]},
  {"prefab": "block_small", "position": [2, 0, 20]},
  {"prefab": "stat_gate", "position": [0, 0, 30]},
  {"prefab": "punching_bag", "position": [-2, 0, 40]},
  {"prefab": "coin_pickup", "position": [1.5, 0.5, 45]},
  {"prefab": "enemy", "position": [1, 0, 80]},
  {"prefab": "obstacle", "position": [2.4, 0, 95]}
]})";

class LevelMapTest : public testing_support::EngineFixture {
 protected:
  std::vector<MapMark> Survey() {
    platform::SceneLoader(scene()).LoadSceneText(kLevel, "map.json");
    RunFrames(1);
    return LevelSurvey::Of(scene());
  }
  static const MapMark* First(const std::vector<MapMark>& marks, Kind kind) {
    for (const MapMark& m : marks) {
      if (m.kind == kind) return &m;
    }
    return nullptr;
  }
  static glm::vec4 PixelAt(const LevelMapPainter::Image& image, glm::vec2 p) {
    const size_t i = (static_cast<size_t>(p.y) * image.width + static_cast<size_t>(p.x)) * 4;
    return glm::vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) /
           255.0f;
  }
  static void ExpectColour(glm::vec4 got, platform::Color want) {
    EXPECT_NEAR(got.r, want.r, 0.03f);
    EXPECT_NEAR(got.g, want.g, 0.03f);
    EXPECT_NEAR(got.b, want.b, 0.03f);
  }
};

TEST_F(LevelMapTest, EveryKindIsSurveyedWhereItStands) {
  const std::vector<MapMark> marks = Survey();
  struct Case {
    Kind kind;
    glm::vec2 at;  // x, z
  } cases[] = {{Kind::Obstacle, {-2.4f, 12}}, {Kind::Block, {2, 20}},   {Kind::Gate, {0, 30}},
               {Kind::Bag, {-2, 40}},         {Kind::Coin, {1.5f, 45}}, {Kind::Enemy, {1, 80}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(MapMark::KindName(c.kind));
    const MapMark* m = First(marks, c.kind);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->centre.x, c.at.x, 0.01f);
    EXPECT_NEAR(m->centre.y, c.at.y, 0.01f);
    EXPECT_GT(m->halfSize.x, 0.0f);
  }
  const MapMark* track = First(marks, Kind::Track);
  ASSERT_NE(track, nullptr);
  EXPECT_NEAR(track->halfSize.x, 4.0f, 1e-4f);
  EXPECT_GT(First(marks, Kind::Enemy)->reach, 0.0f);
  EXPECT_FALSE(First(marks, Kind::Gate)->label.empty());
  // A point belongs to the last section that starts at or before it.
  EXPECT_EQ(LevelSurvey::SectionAt(marks, 2), "");
  EXPECT_EQ(LevelSurvey::SectionAt(marks, 40), "Opening (z 5)");
  EXPECT_EQ(LevelSurvey::SectionAt(marks, 70), "Fighters (z 70)");
}

TEST_F(LevelMapTest, EachMarkIsPaintedAtItsPlaceInItsStrip) {
  const std::vector<MapMark> marks = Survey();
  const LevelMapPainter::Image image = LevelMapPainter().Paint(marks, nullptr, "fixture");
  ASSERT_GT(image.width, 0);
  ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
  for (const MapMark& m : marks) {
    if (m.kind == Kind::Track || m.kind == Kind::Section) continue;
    SCOPED_TRACE(MapMark::KindName(m.kind));
    ExpectColour(PixelAt(image, LevelMapPainter::PixelOf(marks, m.centre)), m.colour);
  }
  // Marks cover their footprint only: beside the block and between things lies the road.
  const MapMark* block = First(marks, Kind::Block);
  const glm::vec4 beside = PixelAt(
      image, LevelMapPainter::PixelOf(marks, block->centre - glm::vec2(block->halfSize.x + 1, 0)));
  EXPECT_GT(std::abs(beside.g - block->colour.g), 0.1f);
  // The fighter stands past the first strip's length: it is drawn lower down, not off the page.
  const glm::vec2 first = LevelMapPainter::PixelOf(marks, {1, 20});
  const glm::vec2 fighter = LevelMapPainter::PixelOf(marks, {1, 80});
  EXPECT_GT(fighter.y, first.y + 8 * LevelMapPainter::kPixelsPerUnit);
  EXPECT_LT(fighter.x, static_cast<float>(image.width));
  // Across the track: the runner's left is up.
  EXPECT_LT(LevelMapPainter::PixelOf(marks, {-3, 20}).y,
            LevelMapPainter::PixelOf(marks, {3, 20}).y);
}

TEST_F(LevelMapTest, ARunsPathAndLossesAreDrawnWhereTheyHappened) {
  levelmap::RunTrace::Level run;
  run.marks = Survey();
  for (float z = 0; z <= 50; z += 0.5f) run.path.push_back({-1.2f, z});
  run.losses.push_back({{-1.2f, 25}, 3, true, "Opening (z 5)"});
  run.death = glm::vec2(-1.2f, 50);
  const LevelMapPainter::Image plain = LevelMapPainter().Paint(run.marks, nullptr, "");
  const LevelMapPainter::Image traced = LevelMapPainter().Paint(run.marks, &run, "");
  const glm::vec2 onPath = LevelMapPainter::PixelOf(run.marks, {-1.2f, 8});
  EXPECT_NE(PixelAt(plain, onPath), PixelAt(traced, onPath));
  const glm::vec4 path = PixelAt(traced, onPath);
  EXPECT_GT(path.b, path.r + 0.3f);  // the path's blue
  const glm::vec4 loss = PixelAt(traced, LevelMapPainter::PixelOf(run.marks, {-1.2f, 25}));
  EXPECT_GT(loss.r, loss.g + 0.5f);  // the loss's red
  const glm::vec4 death = PixelAt(traced, LevelMapPainter::PixelOf(run.marks, {-1.2f, 50}));
  EXPECT_LT(death.r + death.g + death.b, 1.0f);  // the dark cross
  EXPECT_FLOAT_EQ(run.yearsLost(), 3.0f);
}

}  // namespace

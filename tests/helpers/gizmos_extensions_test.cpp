// GizmosExtensions: a turned box's twelve edges, a transform's three axis lines, and nothing at
// all while debug shapes are off.
#include "helpers/gizmos_extensions.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "platform/core/engine.h"
#include "platform/render/debug_shapes.h"
#include "support/engine_fixture.h"

using namespace platform;
using Velka::Helpers::GizmosExtensions;

namespace {

constexpr float kEps = 1e-4f;

class GizmosTest : public testing_support::EngineFixture {
 protected:
  GizmosTest() {
    DebugShapes::Clear();
    engine->SetDebugShapes(true);
  }
  ~GizmosTest() override { DebugShapes::Clear(); }
};

TEST_F(GizmosTest, CubeHasTwelveEdgesAlongItsTurnedAxes) {
  glm::quat rot = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  glm::vec3 pos{1, 2, 3}, scale{2, 4, 6};
  GizmosExtensions::DrawCube(pos, scale, rot);
  const auto& lines = DebugShapes::lines();
  ASSERT_EQ(lines.size(), 12u);
  // Four edges along each turned axis, each as long as the scale says.
  std::map<int, int> perAxis;
  const glm::vec3 axes[3] = {rot * glm::vec3(1, 0, 0), rot * glm::vec3(0, 1, 0),
                             rot * glm::vec3(0, 0, 1)};
  for (const auto& l : lines) {
    glm::vec3 d = l.to - l.from;
    for (int a = 0; a < 3; ++a) {
      if (std::abs(std::abs(glm::dot(glm::normalize(d), axes[a])) - 1) < kEps) {
        ++perAxis[a];
        EXPECT_NEAR(glm::length(d), scale[a], kEps);
      }
    }
    // Every corner lies on the box: half the scale from the centre along each axis.
    glm::vec3 local = glm::inverse(rot) * (l.from - pos);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(std::abs(local[a]), scale[a] / 2, kEps);
  }
  EXPECT_EQ(perAxis, (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}}));
}

TEST_F(GizmosTest, VectorLinesShowForwardRightAndUp) {
  SceneObject& o = scene().CreateObject("o");
  o.transform().SetPosition({1, 1, 1});
  o.transform().SetEulerAngles({0, 90, 0});  // forward is now +x, right is −z
  GizmosExtensions::DrawVectorLines(o.transform());
  const auto& lines = DebugShapes::lines();
  ASSERT_EQ(lines.size(), 3u);
  struct Expect {
    Color color;
    glm::vec3 direction;
  };
  const Expect expected[] = {
      {Color::blue(), {1, 0, 0}}, {Color::red(), {0, 0, -1}}, {Color::green(), {0, 1, 0}}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].color, expected[i].color);
    EXPECT_EQ(lines[i].from, glm::vec3(1, 1, 1));
    glm::vec3 d = lines[i].to - lines[i].from;
    EXPECT_NEAR(glm::length(d - expected[i].direction * 0.1f), 0, kEps) << i;
  }
}

TEST_F(GizmosTest, NothingIsRecordedWhileDebugShapesAreOff) {
  engine->SetDebugShapes(false);
  GizmosExtensions::DrawCube({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0));
  SceneObject& o = scene().CreateObject("o");
  GizmosExtensions::DrawVectorLines(o.transform());
  EXPECT_TRUE(DebugShapes::lines().empty());
}

}  // namespace

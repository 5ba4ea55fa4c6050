// VectorExtensions: bound and distance tests, the random box point, and the round trips between
// world, screen, viewport and canvas points.
#include "helpers/vector_extensions.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"

using namespace platform;
using Velka::Helpers::VectorExtensions;

namespace {

// Checks plain vector arithmetic first, then conversions that need a camera and a canvas. The
// fixture sets the screen size, a canvas at scale 2 and a tilted main camera, so the point tests
// share one known geometry. Expected values are either worked out by hand or composed from the
// simpler conversions, and several points are sent there and back. Converted points are compared
// within a small tolerance, since projection in floats is not exact.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off; what labels the conversion
// being checked.
void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, kEps) << what;
  EXPECT_NEAR(a.y, b.y, kEps) << what;
  EXPECT_NEAR(a.z, b.z, kEps) << what;
}

TEST(VectorExtensions, BoundsAndDistances) {
  struct BoundCase {
    glm::vec3 pos, half;
    bool inside;
  };
  // The area is centred on the origin, and half gives its reach to each side: with half 1, x = 1
  // is inside and 1.001 is outside.
  const BoundCase bounds[] = {
      {{1, 0, 0}, {1, 1, 1}, true},  // edges included
      {{-1, -1, -1}, {1, 1, 1}, true},
      {{1.001f, 0, 0}, {1, 1, 1}, false},
      {{0, 0, -2}, {1, 1, 1}, false},
  };
  for (const BoundCase& c : bounds) {
    EXPECT_EQ(VectorExtensions::IsInBoundArea(c.pos, c.half), c.inside)
        << c.pos.x << "," << c.pos.y << "," << c.pos.z;
  }
  EXPECT_FALSE(VectorExtensions::IsBigger({3, 0, 0}, {0, 0, 0}, {0, 3, 0}))
      << "equal is not bigger";
  EXPECT_TRUE(VectorExtensions::IsBigger({3, 0, 1}, {0, 0, 1}, {0, 2, 1}));
  // From (5, 0, 0) the distances are 4 and 1, so the first is bigger. From (0, 0, 0) they would be
  // 1 and 6, and the answer would flip.
  EXPECT_TRUE(VectorExtensions::IsBigger({1, 0, 0}, {5, 0, 0}, {6, 0, 0}))
      << "measured from the origin given, not from (0, 0, 0)";
  // 3² + 4² = 25; the height difference of 9 adds nothing, and no square root is taken.
  EXPECT_FLOAT_EQ(VectorExtensions::Distance2D({3, 9, 0}, {0, 0, 4}), 25) << "squared, y ignored";
  // The second component is the z difference: 5 − 2 = 3 and 1 − 4 = −3.
  EXPECT_EQ(VectorExtensions::Difference2D({5, 9, 1}, {2, 0, 4}), glm::vec2(3, -3));
  EXPECT_EQ(VectorExtensions::Vector3XZ({2, 5}), glm::vec3(2, 0, 5));
  EXPECT_EQ(VectorExtensions::SetY(glm::vec3(1, 2, 3), 7), glm::vec3(1, 7, 3));
  EXPECT_EQ(VectorExtensions::SetX(glm::vec2(1, 2), 7), glm::vec2(7, 2));
}

TEST(VectorExtensions, RandomPointDrawsXThenYThenZ) {
  Random::Seed(7);
  // Separate declarators are evaluated left to right, which fixes the order of the draws. Seeding
  // again with 7 replays the same three values inside the helper, so a different axis order there
  // would fail.
  float r1 = Random::Value(), r2 = Random::Value(), r3 = Random::Value();
  Random::Seed(7);
  glm::vec3 p = VectorExtensions::GetRandomBetween({-150, 150, -150}, {150, 450, 150});
  // Each axis is its minimum plus its span times the draw; all three spans are 300, for example
  // 450 − 150 for y.
  EXPECT_FLOAT_EQ(p.x, -150 + 300 * r1);
  EXPECT_FLOAT_EQ(p.y, 150 + 300 * r2);
  EXPECT_FLOAT_EQ(p.z, -150 + 300 * r3);
}

class CanvasPointTest : public testing_support::EngineFixture {
 protected:
  CanvasPointTest() {
    // The scale follows from this size and the reference resolution: 1080 / 540 = 1920 / 960 = 2.
    engine->SetScreenSize(1080, 1920);
    SceneObject& c = scene().CreateObject("Canvas");
    c.AddComponent<RectTransform>();
    canvas = &c.AddComponent<Canvas>();
    canvas->SetReferenceResolution({540, 960});  // scale 2: a 540 × 960 canvas
    SceneObject& camObj = scene().CreateObject("Camera");
    camObj.transform().SetPosition({0, 5, -10});
    camObj.transform().SetEulerAngles({15, 0, 0});
    cam = &camObj.AddComponent<Camera>();
    // The conversions called without a camera use the main one, so it has to be marked here.
    cam->SetMainCamera(true);
  }
  Canvas* canvas = nullptr;
  Camera* cam = nullptr;
};

TEST_F(CanvasPointTest, ViewportAndCanvasPointsCorrespond) {
  struct Case {
    glm::vec3 viewport, canvasPoint;
  };
  // Canvas points are measured from the centre, so each is (viewport − 0.5) × size: 0.25 gives
  // −0.25 × 540 = −135, and 0.75 gives 0.25 × 960 = 240.
  const Case cases[] = {
      {{0.5f, 0.5f, 7}, {0, 0, 0}},  // the centre; z is dropped
      {{1, 1, 0}, {270, 480, 0}},    // (w/2, h/2)
      {{0, 0, 0}, {-270, -480, 0}},
      {{0.25f, 0.75f, 0}, {-135, 240, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(VectorExtensions::ViewPortToCanvasPoint(c.viewport, *canvas), c.canvasPoint,
               "to canvas");
    // Depth is lost on the way to the canvas, so z comes back as 0, even for the case that started
    // with 7.
    ExpectNear(VectorExtensions::CanvasToViewPort(c.canvasPoint, *canvas),
               {c.viewport.x, c.viewport.y, 0}, "back to the viewport");
  }
}

TEST_F(CanvasPointTest, WorldAndScreenPointsReachTheCanvasThroughTheCamera) {
  glm::vec3 world{2, 3, 12};
  glm::vec3 expected =
      VectorExtensions::ViewPortToCanvasPoint(cam->WorldToViewportPoint(world), *canvas);
  ExpectNear(VectorExtensions::WorldToCanvasPoint(world, *canvas, cam), expected, "given camera");
  ExpectNear(VectorExtensions::WorldToCanvasPoint(world, *canvas), expected, "main camera");

  // Pixel (1080, 0) is viewport (1, 0), which lands at (0.5 × 540, −0.5 × 960) = (270, −480).
  ExpectNear(VectorExtensions::ScreenToCanvasPoint({1080, 0, 0}, *canvas), {270, -480, 0},
             "lower-right screen corner");
  ExpectNear(VectorExtensions::ScreenToCanvasPoint({540, 960, 0}, *canvas, cam), {0, 0, 0},
             "screen centre");
}

TEST_F(CanvasPointTest, CanvasPointsReachTheWorldAlongTheCameraRay) {
  glm::vec3 canvasPoint{100, -200, 0};
  float zDepth = 4;
  glm::vec3 world = VectorExtensions::CanvasToWorldPoint(canvasPoint, zDepth, *canvas, *cam);
  Ray ray = cam->ViewportPointToRay(VectorExtensions::CanvasToViewPort(canvasPoint, *canvas));
  // The 14 is used as a distance along the ray, not as a step in z, so with this tilted camera
  // zDepth is not simply the z of the result.
  ExpectNear(world, ray.GetPoint(14), "|camera z − zDepth| = |−10 − 4| along the ray");
  ExpectNear(VectorExtensions::WorldToCanvasPoint(world, *canvas, cam), canvasPoint,
             "and it projects back onto the same canvas point");
}

TEST_F(CanvasPointTest, WithoutAnyCameraTheCanvasCentreIsGiven) {
  // Removes the only camera the fixture made, at once, so the main camera lookup finds none; cam
  // must not be used after this. Neither input point below is a centre, so the zeros come from the
  // fallback.
  scene().DestroyImmediate(cam->object());
  ExpectNear(VectorExtensions::WorldToCanvasPoint({1, 2, 3}, *canvas), {0, 0, 0}, "no camera");
  ExpectNear(VectorExtensions::ScreenToCanvasPoint({1, 2, 0}, *canvas), {0, 0, 0}, "no camera");
}

}  // namespace

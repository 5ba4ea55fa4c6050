// Camera: world, viewport and screen conversions in the left-handed world, the rays, agreement
// with the drawer's matrices, and which camera is the main one.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Absolute tolerance, shared by world units, viewport fractions and pixels.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

class CameraTest : public testing_support::EngineFixture {
 protected:
  // Runs before a test makes its cameras; the expected values below rest on this 1000x500 screen.
  CameraTest() { engine->SetScreenSize(1000, 500); }  // aspect 2
  Camera& MakeCamera(const char* name, glm::vec3 pos = {}, glm::vec3 euler = {}) {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.SetFieldOfView(90);  // tan(45°) = 1: at depth d the view spans ±2d across, ±d up
    return c;
  }
};

// The expected values follow from the 90° vertical field and aspect 2. At depth 10 the view
// reaches 10 up and 20 across, so world (20, 10, 10) gives x = 0.5 + 20/40 = 1 and y = 0.5 + 10/20
// = 1. The third viewport component is the depth in world units, not a fraction.
TEST_F(CameraTest, WorldAndViewportPointsCorrespond) {
  struct Case {
    const char* name;
    glm::vec3 cameraPos, cameraEuler, world, viewport;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"upper right corner", {0, 0, 0}, {0, 0, 0}, {20, 10, 10}, {1, 1, 10}},
      {"lower left corner", {0, 0, 0}, {0, 0, 0}, {-20, -10, 10}, {0, 0, 10}},
      {"moved camera", {5, 1, -10}, {0, 0, 0}, {5, 1, 0}, {0.5f, 0.5f, 10}},
      // Turned 90° about up, the camera looks along +x and its right is −z (left-handed).
      {"turned right", {0, 0, 0}, {0, 90, 0}, {10, 0, -20}, {1, 0.5f, 10}},
      {"behind the camera", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {0.5f, 0.5f, -4}},
  };
  for (const Case& c : cases) {
    // Cameras from earlier cases stay in the scene. Each check goes through its own reference, so
    // they do not disturb one another.
    Camera& cam = MakeCamera(c.name, c.cameraPos, c.cameraEuler);
    ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport, c.name);
    // The way back is checked only for depths in front of the camera; the case at depth -4 tests
    // the forward conversions alone.
    if (c.viewport.z > 0) ExpectNear(cam.ViewportToWorldPoint(c.viewport), c.world, c.name);
    glm::vec3 screen = cam.WorldToScreenPoint(c.world);
    // Screen points are viewport fractions scaled by the screen size, with y growing upwards; the
    // depth passes through unscaled.
    ExpectNear(screen, {c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z}, c.name);
    if (c.viewport.z > 0) ExpectNear(cam.ScreenToWorldPoint(screen), c.world, c.name);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera& cam = MakeCamera("cam");
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  engine->SetScreenSize(1080, 1920);
  // The same camera must follow the new size without being told. The vertical field stays fixed,
  // so at depth 10 the half width shrinks from 20 to 5.625 and the point at x = 20 moves from 1 to
  // about 2.28.
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
  // A point at the right edge on a wide screen is now far outside the narrower view.
  EXPECT_NEAR(cam.WorldToViewportPoint({20, 0, 10}).x, 0.5f + 0.5f * 2 / (1080.0f / 1920.0f), kEps);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
  Camera& cam = MakeCamera("cam", {1, 2, 3}, {10, 30, 0});
  // The depth of 0 in these points does not move the ray's start, which is expected on the near
  // plane for all three.
  for (glm::vec3 v : {glm::vec3(0.5f, 0.5f, 0), glm::vec3(0.9f, 0.2f, 0), glm::vec3(0, 1, 0)}) {
    Ray ray = cam.ViewportPointToRay(v);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, kEps);
    // Viewport z is measured along the camera's forward axis, so it equals the near distance even
    // for rays through the edge of the view, whose origins lie farther from the camera itself.
    EXPECT_NEAR(cam.WorldToViewportPoint(ray.origin).z, cam.nearClipPlane(), kEps);
    glm::vec3 far = cam.ViewportToWorldPoint({v.x, v.y, 50});
    // Projects the far point onto the ray; the result equals the far point only if that point lies
    // on the ray. The dot product is a distance along the ray only because the direction has unit
    // length, checked above.
    glm::vec3 along = ray.origin + ray.direction * glm::dot(far - ray.origin, ray.direction);
    ExpectNear(along, far, "the viewport point at depth 50 lies on the ray");
  }
  Ray centre = cam.ScreenPointToRay({500, 250, 0});
  ExpectNear(centre.direction, cam.transform().forward(), "screen centre looks forward");
}

TEST_F(CameraTest, DrawerMatricesAgreeWithTheConversions) {
  Camera& cam = MakeCamera("cam", {3, -1, 2}, {20, -40, 5});
  // Matrices apply from right to left: the view matrix brings the world point into camera space,
  // then the projection takes it to clip space.
  glm::mat4 clip = cam.projectionMatrix() * cam.viewMatrix();
  for (glm::vec3 world : {glm::vec3(0, 0, 20), glm::vec3(-5, 4, 12), glm::vec3(8, 1, 30)}) {
    glm::vec4 c = clip * glm::vec4(world, 1);
    glm::vec3 v = cam.WorldToViewportPoint(world);
    // Dividing by w gives -1..1 across the view, and (n + 1) / 2 maps that to the viewport's 0..1.
    // A sign or handedness mismatch between the two paths would show up here.
    EXPECT_NEAR((c.x / c.w + 1) / 2, v.x, kEps);
    EXPECT_NEAR((c.y / c.w + 1) / 2, v.y, kEps);
    EXPECT_NEAR(c.w, v.z, kEps) << "clip w is the depth in front of the camera";
  }
}

// Each step changes one condition and undoes it before the next, so a wrong answer points at a
// single rule.
TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr) << "no camera";
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  EXPECT_EQ(Camera::Main(), &first) << "none marked main: the first";
  second.SetMainCamera(true);
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first) << "a disabled main camera does not count";
  // Enabled again first, so that the inactive object is the only reason left to pass over the
  // second camera.
  second.SetEnabled(true);
  second.object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first) << "nor does one on an inactive object";
  second.object().SetActive(true);
  // The second camera is enabled, active and still marked main here, so only its destruction can
  // hand the role back. Its reference must not be used after this line.
  scene().DestroyImmediate(second.object());
  EXPECT_EQ(Camera::Main(), &first) << "a destroyed camera is gone";
  scene().DestroyImmediate(first.object());
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace

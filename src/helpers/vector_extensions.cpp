// VectorExtensions' tests, random points and point conversions.
#include "helpers/vector_extensions.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"

namespace Velka::Helpers {

// Vector maths that keeps no state of its own; outside its arguments it reads just the random
// generator and, when no camera is given, the main camera. World and screen points reach the
// canvas in two steps, through a camera's viewport and then ViewPortToCanvasPoint.
// CanvasToWorldPoint goes the other way, through CanvasToViewPort and a camera ray. The two canvas
// conversions undo each other in x and y, so a change to one needs the matching change in the
// other.
bool VectorExtensions::IsInBoundArea(glm::vec3 localPos, glm::vec3 halfSize) {
  for (int i = 0; i < 3; ++i) {
    if (localPos[i] < -halfSize[i] || localPos[i] > halfSize[i]) return false;
  }
  return true;
}

// Compares squared lengths, which order the same way as the lengths and need no square root; equal
// distances give false.
bool VectorExtensions::IsBigger(glm::vec3 self, glm::vec3 origin, glm::vec3 comparedTo) {
  glm::vec3 a = self - origin;
  glm::vec3 b = comparedTo - origin;
  return glm::dot(a, a) > glm::dot(b, b);
}

glm::vec3 VectorExtensions::GetRandomBetween(glm::vec3 v1, glm::vec3 v2) {
  // Three separate draws, in x, y, z order, so a seeded run repeats.
  float r1 = platform::Random::Value();
  float r2 = platform::Random::Value();
  float r3 = platform::Random::Value();
  return {v1.x + (v2.x - v1.x) * r1, v1.y + (v2.y - v1.y) * r2, v1.z + (v2.z - v1.z) * r3};
}

glm::vec2 VectorExtensions::Difference2D(glm::vec3 p1, glm::vec3 p2) {
  return {p1.x - p2.x, p1.z - p2.z};
}

// Offsets of 3 in x and 4 in z give 25, not 5, so compare the result with a squared radius.
float VectorExtensions::Distance2D(glm::vec3 v1, glm::vec3 v2) {
  float dx = v1.x - v2.x;
  float dz = v1.z - v2.z;
  return dx * dx + dz * dz;
}

glm::vec3 VectorExtensions::ViewPortToCanvasPoint(glm::vec3 viewPoint,
                                                  const platform::Canvas& canvas) {
  glm::vec2 size = canvas.size();
  // Moves the origin from the corner to the centre: x = 0.75 on a canvas 800 wide gives (1.5 − 1)
  // × 800 / 2 = 200.
  return {(2 * viewPoint.x - 1) * size.x / 2, (2 * viewPoint.y - 1) * size.y / 2, 0.0f};
}

glm::vec3 VectorExtensions::CanvasToViewPort(glm::vec3 canvasPoint,
                                             const platform::Canvas& canvas) {
  glm::vec2 size = canvas.size();
  // Divides by half the size, so the canvas needs a non-zero width and height; 200 on a width of
  // 800 gives (0.5 + 1) / 2 = 0.75.
  return {(canvasPoint.x / (size.x / 2) + 1) / 2, (canvasPoint.y / (size.y / 2) + 1) / 2, 0.0f};
}

glm::vec3 VectorExtensions::WorldToCanvasPoint(glm::vec3 worldPos, const platform::Canvas& canvas,
                                               const platform::Camera* cam) {
  if (!cam) cam = platform::Camera::Main();
  if (!cam) return glm::vec3(0.0f);
  return ViewPortToCanvasPoint(cam->WorldToViewportPoint(worldPos), canvas);
}

glm::vec3 VectorExtensions::ScreenToCanvasPoint(glm::vec3 screenPos, const platform::Canvas& canvas,
                                                const platform::Camera* cam) {
  if (!cam) cam = platform::Camera::Main();
  if (!cam) return glm::vec3(0.0f);
  return ViewPortToCanvasPoint(cam->ScreenToViewportPoint(screenPos), canvas);
}

glm::vec3 VectorExtensions::CanvasToWorldPoint(glm::vec3 canvasPos, float zDepth,
                                               const platform::Canvas& canvas,
                                               const platform::Camera& cam) {
  platform::Ray ray = cam.ViewportPointToRay(CanvasToViewPort(canvasPos, canvas));
  return ray.GetPoint(std::abs(cam.transform().position().z - zDepth));
}

}  // namespace Velka::Helpers

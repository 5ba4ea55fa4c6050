// Geometry of the primitive meshes. Bodies of revolution are lathed from a profile of rings so the
// sphere, capsule and cylinder share one routine.
#include "platform/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Per detail level (full, low, tiny): segments around the y axis, sphere rings pole to pole,
// capsule rings per hemisphere. On the software device each triangle facing the camera costs its
// set-up and binning in the draw call, so these are as few as still look round at the sizes each
// level is drawn at. Segments stay a multiple of four and sphere rings even: a vertex on each axis
// and an equator keep the full width and height.
constexpr int kSegments[3] = {20, 8, 4};
constexpr int kSphereRings[3] = {8, 4, 2};
constexpr int kCapsuleCapRings[3] = {4, 2, 1};
constexpr float kPi = std::numbers::pi_v<float>;
// The character parts: rings pole to pole of the large bodies (head, torso, limb, mitt), and
// segments and rings of the small ones (nose, ears, thumb), per detail level. The small ones
// are at their fewest already at low detail.
constexpr int kPartRings[3] = {12, 6, 4};
constexpr int kSmallSegments[3] = {8, 4, 4};
constexpr int kSmallRings[3] = {4, 2, 2};
// The texture's lowest rows are plain skin: the neck, nose and ears read their colour there.
constexpr float kSkinV = 0.01f;

// Pole to pole outline of a sphere of diameter 1.
std::vector<glm::vec2> SphereOutline(int rings) {
  std::vector<glm::vec2> out;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings) * kPi;
    out.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
  }
  return out;
}

// A rounded box of revolution, 2 tall, narrower at the waist than at the chest.
std::vector<glm::vec2> TorsoOutline(int rings) {
  std::vector<glm::vec2> out;
  float widest = 0;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings) * kPi;
    const float c = std::cos(t), s = std::sin(t);
    // A superellipse (exponent 2/3): flat-ish ends with round edges.
    const float y = -std::copysign(std::pow(std::fabs(c), 2.0f / 3.0f), c);
    const float k = std::clamp((y + 0.9f) / 1.35f, 0.0f, 1.0f);
    const float taper = 0.78f + 0.22f * k * k * (3 - 2 * k);
    const bool pole = i == 0 || i == rings;
    out.push_back({pole ? 0.0f : std::pow(std::fabs(s), 2.0f / 3.0f) * taper, y});
    widest = std::max(widest, out.back().x);
  }
  for (glm::vec2& p : out) p.x *= 0.5f / widest;
  return out;
}

// A capsule 2 tall whose end caps are 0.3 high (round once scaled about twice as long as wide),
// radius 0.5 at the top and 0.4 at the bottom.
std::vector<glm::vec2> LimbOutline(int rings) {
  constexpr float kCap = 0.3f, kTop = 0.5f, kBottom = 0.4f;
  const int cap = std::max(2, rings / 2);
  std::vector<glm::vec2> out;
  for (int i = 0; i <= cap; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(cap) * kPi * 0.5f;
    out.push_back({kBottom * std::sin(t), -1 + kCap * (1 - std::cos(t))});
  }
  for (int i = 0; i <= cap; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(cap) * kPi * 0.5f;
    out.push_back({kTop * std::cos(t), 1 - kCap * (1 - std::sin(t))});
  }
  return out;
}

}  // namespace

void PrimitiveMesh::AddQuad(glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec3 normal) {
  // Here right and up are half-extents, so the quad is twice as long as each of them.
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({center - right - up, normal, {0, 0}});
  vertices_.push_back({center + right - up, normal, {1, 0}});
  vertices_.push_back({center + right + up, normal, {1, 1}});
  vertices_.push_back({center - right + up, normal, {0, 1}});
  // Wound so the right-handed cross product of each triangle's edges points out.
  if (glm::dot(glm::cross(right, up), normal) >= 0) {
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    // The quad and plane take this branch: x cross y is +z while the quad faces -z, and x cross z
    // is -y while the plane faces +y.
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

void PrimitiveMesh::AddLathe(const std::vector<glm::vec3>& profile,
                             const std::vector<glm::vec2>& normals, int segments) {
  // profile[i] = (radius, y, v); normals[i] = (radial, y) part of the normal.
  const auto base = static_cast<uint32_t>(vertices_.size());
  const auto columns = static_cast<uint32_t>(segments + 1);
  for (size_t ring = 0; ring < profile.size(); ++ring) {
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = u * 2 * kPi;
      const glm::vec3 radial(std::cos(a), 0, std::sin(a));
      const glm::vec3 p = radial * profile[ring].x + glm::vec3(0, profile[ring].y, 0);
      glm::vec3 n = radial * normals[ring].x + glm::vec3(0, normals[ring].y, 0);
      n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
      vertices_.push_back({p, n, {u, profile[ring].z}});
    }
  }
  for (uint32_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + ring * columns + s;
      const uint32_t b = a + columns;
      // A pole's ring is one point: of the band's two triangles only one has an area.
      if (profile[ring].x > 0) indices_.insert(indices_.end(), {a, b, a + 1});
      if (profile[ring + 1].x > 0) indices_.insert(indices_.end(), {a + 1, b, b + 1});
    }
  }
}

void PrimitiveMesh::AddCap(float y, float radius, float normalY, int segments) {
  // A fan from the first rim point: two triangles fewer than a fan from the centre.
  const auto first = static_cast<uint32_t>(vertices_.size());
  for (int s = 0; s < segments; ++s) {
    const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    const float c = std::cos(a), sn = std::sin(a);
    vertices_.push_back(
        {{c * radius, y, sn * radius}, {0, normalY, 0}, {0.5f + c * 0.5f, 0.5f + sn * 0.5f}});
  }
  for (uint32_t s = 1; s + 1 < static_cast<uint32_t>(segments); ++s) {
    if (normalY > 0) {
      indices_.insert(indices_.end(), {first, first + s + 1, first + s});
    } else {
      indices_.insert(indices_.end(), {first, first + s, first + s + 1});
    }
  }
}

void PrimitiveMesh::AddRevolved(const std::vector<glm::vec2>& outline, int segments, float vFrom,
                                float vTo) {
  std::vector<glm::vec3> profile;
  std::vector<glm::vec2> normals;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 before = outline[i == 0 ? 0 : i - 1];
    const glm::vec2 after = outline[i + 1 == n ? i : i + 1];
    const glm::vec2 along = after - before;
    glm::vec2 normal(along.y, -along.x);  // outward for an outline that climbs
    if (outline[i].x <= 1e-6f) normal = {0, i == 0 ? -1.0f : 1.0f};  // a pole
    const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    profile.push_back({outline[i].x, outline[i].y, vFrom + (vTo - vFrom) * f});
    normals.push_back(glm::length(normal) > 0 ? glm::normalize(normal) : glm::vec2(1, 0));
  }
  AddLathe(profile, normals, segments);
}

void PrimitiveMesh::Place(size_t first, glm::vec3 scale, glm::vec3 offset) {
  for (size_t i = first; i < vertices_.size(); ++i) {
    vertices_[i].position = vertices_[i].position * scale + offset;
    vertices_[i].normal = glm::normalize(vertices_[i].normal / scale);
  }
}

void PrimitiveMesh::BuildCharacterPart(std::string_view name, Detail detail) {
  const auto level = static_cast<size_t>(detail);
  const int segments = kSegments[level];
  const int small = kSmallSegments[level];
  auto part = [&](const std::vector<glm::vec2>& outline, int around, glm::vec3 scale,
                  glm::vec3 offset, float vFrom, float vTo) {
    const size_t first = vertices_.size();
    AddRevolved(outline, around, vFrom, vTo);
    Place(first, scale, offset);
  };
  const std::vector<glm::vec2> smallSphere = SphereOutline(kSmallRings[level]);
  if (name == "head") {
    part(SphereOutline(kPartRings[level]), segments, glm::vec3(1), glm::vec3(0), 0, 1);
    part({{0.2f, -0.72f}, {0.2f, -0.3f}}, small, glm::vec3(1), glm::vec3(0), kSkinV, kSkinV);
    part(smallSphere, small, {0.13f, 0.15f, 0.12f}, {0, -0.04f, 0.47f}, kSkinV, kSkinV);
    for (float side : {-1.0f, 1.0f}) {
      part(smallSphere, small, {0.06f, 0.16f, 0.11f}, {side * 0.49f, -0.02f, 0}, kSkinV, kSkinV);
    }
  } else if (name == "torso") {
    part(TorsoOutline(kPartRings[level]), segments, glm::vec3(1), glm::vec3(0), 0, 1);
  } else if (name == "limb") {
    part(LimbOutline(kPartRings[level]), segments, glm::vec3(1), glm::vec3(0), 0, 1);
  } else {  // glove
    part(SphereOutline(kPartRings[level]), segments, {0.92f, 1, 0.84f}, {0.04f, 0, 0}, 0, 1);
    part(smallSphere, small, {0.3f, 0.46f, 0.3f}, {-0.35f, -0.06f, 0.1f}, 0, 1);
  }
}

float PrimitiveMesh::BoundingRadius(std::string_view name) {
  if (name == "head") return 0.76f;
  if (name == "torso") return std::sqrt(1.25f);
  if (name == "limb") return std::sqrt(1.25f);
  if (name == "glove") return 0.62f;
  if (name == "cube") return std::sqrt(0.75f);
  if (name == "sphere") return 0.5f;
  if (name == "capsule") return 1.0f;
  if (name == "cylinder") return std::sqrt(1.25f);
  if (name == "plane") return std::sqrt(50.0f);
  if (name == "quad") return std::sqrt(0.5f);
  return 0;
}

PrimitiveMesh PrimitiveMesh::Build(std::string_view name, Detail detail) {
  PrimitiveMesh m;
  const auto level = static_cast<size_t>(detail);
  if (name == "cube") {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        glm::vec3 n(0), r(0), u(0);
        n[axis] = sign;
        r[(axis + 1) % 3] = h;
        u[(axis + 2) % 3] = h;
        m.AddQuad(n * h, r, u, n);
      }
    }
  } else if (name == "quad") {
    m.AddQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  } else if (name == "plane") {
    m.AddQuad({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
  } else if (name == "sphere" || name == "capsule") {
    // Hemispheres of radius 0.5 around y = ±offset, joined by a straight band for the capsule.
    const bool capsule = name == "capsule";
    const float offset = capsule ? 0.5f : 0.0f;
    const int rings = capsule ? kCapsuleCapRings[level] : kSphereRings[level] / 2;
    const float height = 1.0f + 2 * offset;
    std::vector<glm::vec3> profile;
    std::vector<glm::vec2> normals;
    auto ring = [&](float theta, float centerY) {  // theta from the bottom pole, 0–π
      const float r = 0.5f * std::sin(theta);
      const float y = centerY - 0.5f * std::cos(theta);
      profile.push_back({r, y, (y + height * 0.5f) / height});
      normals.push_back({std::sin(theta), -std::cos(theta)});
    };
    for (int i = 0; i <= rings; ++i) ring(static_cast<float>(i) / rings * kPi * 0.5f, -offset);
    // The sphere's hemispheres share their equator.
    for (int i = capsule ? 0 : 1; i <= rings; ++i) {
      ring(kPi * 0.5f + static_cast<float>(i) / rings * kPi * 0.5f, offset);
    }
    m.AddLathe(profile, normals, kSegments[level]);
  } else if (name == "cylinder") {
    m.AddLathe({{0.5f, -1, 0}, {0.5f, 1, 1}}, {{1, 0}, {1, 0}}, kSegments[level]);
    m.AddCap(1, 0.5f, 1, kSegments[level]);
    m.AddCap(-1, 0.5f, -1, kSegments[level]);
  } else if (name == "head" || name == "torso" || name == "limb" || name == "glove") {
    m.BuildCharacterPart(name, detail);
  } else {
    throw std::invalid_argument("no primitive mesh named '" + std::string(name) + "'");
  }
  return m;
}

}  // namespace platform

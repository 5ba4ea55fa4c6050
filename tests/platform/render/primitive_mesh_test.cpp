// The primitive meshes: well-formed triangles, the documented sizes, and normals and windings
// that point out of the surface (the lighting and the back-face culling depend on them).
#include "platform/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using platform::PrimitiveMesh;

namespace {

TEST(PrimitiveMeshTest, EveryPrimitiveHasItsSizeAndOutwardUnitNormals) {
  struct Case {
    const char* name;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {"cube", glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", {-5, 0, -5}, {5, 0, 5}},
      {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
      {"head", {-0.52f, -0.72f, -0.5f}, {0.52f, 0.5f, 0.53f}},
      {"torso", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"limb", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"glove", {-0.5f, -0.5f, -0.42f}, {0.5f, 0.5f, 0.42f}},
  };
  const std::pair<PrimitiveMesh::Detail, const char*> details[] = {
      {PrimitiveMesh::Detail::Full, " full"},
      {PrimitiveMesh::Detail::Low, " low"},
      {PrimitiveMesh::Detail::Tiny, " tiny"}};
  for (const auto& [c, detail, detailName] : [&] {
         std::vector<std::tuple<Case, PrimitiveMesh::Detail, const char*>> all;
         for (const Case& c : cases) {
           for (const auto& [d, n] : details) all.emplace_back(c, d, n);
         }
         return all;
       }()) {
    SCOPED_TRACE(std::string(c.name) + detailName);
    const PrimitiveMesh m = PrimitiveMesh::Build(c.name, detail);
    ASSERT_FALSE(m.indices().empty());
    ASSERT_EQ(m.indices().size() % 3, 0u);
    for (uint32_t i : m.indices()) ASSERT_LT(i, m.vertices().size());
    glm::vec3 lo(1e9f), hi(-1e9f);
    const float radius = PrimitiveMesh::BoundingRadius(c.name);
    for (const auto& v : m.vertices()) {
      EXPECT_LE(glm::length(v.position), radius + 1e-5f) << "outside the culling sphere";
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // Single closed bodies are centred on the origin: a normal never points back at it (the
      // head's nose and ears and the glove's thumb are bodies of their own).
      const std::string_view name(c.name);
      if (name != "plane" && name != "quad" && name != "head" && name != "glove") {
        EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
      }
    }
    // Every triangle has an area (one without costs the renderer its set-up and draws nothing)
    // and faces where its vertices' normals point (the renderer culls by winding).
    int inward = 0, flat = 0;
    for (size_t i = 0; i < m.indices().size(); i += 3) {
      const auto& a = m.vertices()[m.indices()[i]];
      const auto& b = m.vertices()[m.indices()[i + 1]];
      const auto& d = m.vertices()[m.indices()[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(face) < 1e-8f) {
        ++flat;
        continue;
      }
      inward += glm::dot(face, a.normal + b.normal + d.normal) <= 0 ? 1 : 0;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(flat, 0);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], c.min[a], 1e-3f) << "axis " << a;
      EXPECT_NEAR(hi[a], c.max[a], 1e-3f) << "axis " << a;
    }
  }
  EXPECT_EQ(PrimitiveMesh::Build("quad").vertices()[0].normal, glm::vec3(0, 0, -1))
      << "the quad faces a camera looking along +z";
  EXPECT_EQ(PrimitiveMesh::Build("plane").vertices()[0].normal, glm::vec3(0, 1, 0));
}

TEST(PrimitiveMeshTest, EachCoarserDetailHasAtMostHalfTheTrianglesForRoundBodies) {
  using D = PrimitiveMesh::Detail;
  for (const char* name : {"sphere", "capsule", "cylinder", "head", "torso", "limb", "glove"}) {
    for (const auto& [finer, coarser] : {std::pair{D::Full, D::Low}, std::pair{D::Low, D::Tiny}}) {
      EXPECT_LE(PrimitiveMesh::Build(name, coarser).indices().size() * 2,
                PrimitiveMesh::Build(name, finer).indices().size())
          << name << " at detail " << static_cast<int>(coarser);
    }
  }
}

TEST(PrimitiveMeshTest, AnUnknownNameIsRefused) {
  // The two functions treat an unknown name differently: Build throws, while BoundingRadius
  // returns 0, so a caller of the latter gets no error.
  EXPECT_THROW(PrimitiveMesh::Build("teapot"), std::invalid_argument);
  EXPECT_EQ(PrimitiveMesh::BoundingRadius("teapot"), 0);
}

}  // namespace

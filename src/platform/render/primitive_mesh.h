// PrimitiveMesh: the geometry of the meshes the project makes (cube, sphere, capsule, cylinder,
// plane, quad, and the character parts head, torso, limb, glove), built on the CPU once per name.
// The GL renderer uploads them; tests and the null renderer read their sizes. Unit sizes: cube 1,
// sphere diameter 1, capsule and cylinder 2 tall and 1 across (along y), plane 10 × 10 facing +y,
// quad 1 × 1 facing −z (the camera). Character parts face +z: head a sphere of diameter 1 with
// nose, ears and a neck down to y = −0.72 (texture u = 0.25 faces +z); torso 2 tall, widest at
// the chest; limb 2 tall with round-looking ends when scaled about twice as long as wide,
// narrowing downwards; glove a mitt 1 across with its thumb towards −x.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace platform {

class PrimitiveMesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the surface
    glm::vec2 uv;      // 0–1 across each face or around the body
  };

  /// Low detail is for meshes that cover few pixels, tiny for specks of a few pixels (the round
  /// bodies get fewer segments and rings at each); flat meshes are the same at all three.
  enum class Detail { Full, Low, Tiny };

  /// The mesh for one of MeshRenderer's primitive names; throws std::invalid_argument otherwise.
  static PrimitiveMesh Build(std::string_view name, Detail detail = Detail::Full);

  /// Radius of the smallest sphere about the origin holding the named primitive (for culling);
  /// 0 for names that are not primitives.
  static float BoundingRadius(std::string_view name);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  /// Triangles, three indices each, wound so (b − a) × (c − a) points out of the surface
  /// (clockwise on screen under the game's left-handed view).
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  void AddQuad(glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec3 normal);
  /// Rings of a body of revolution about y: `profile` gives (radius, y, normal) per ring.
  void AddLathe(const std::vector<glm::vec3>& profile, const std::vector<glm::vec2>& normals,
                int segments);
  void AddCap(float y, float radius, float normalY, int segments);
  /// A body of revolution from its outline (radius, y), bottom pole to top pole; normals from
  /// the outline's slope, v running `vFrom` to `vTo` from bottom to top.
  void AddRevolved(const std::vector<glm::vec2>& outline, int segments, float vFrom, float vTo);
  /// Scales by `scale`, then moves by `offset`, the vertices from `first` on (normals follow).
  void Place(size_t first, glm::vec3 scale, glm::vec3 offset);
  void BuildCharacterPart(std::string_view name, Detail detail);

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform

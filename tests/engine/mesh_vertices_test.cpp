/*
 * Checks the vertex and index lists that BuildMeshVertices fills from a mesh description:
 * ready-made shapes, a box cut into a grid, and a custom mesh whose normals have to be worked out.
 * The tests hand in empty vectors and then judge indices, normal length, extents and texture
 * coordinates.
 */
#include <algorithm>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/mesh_vertices.h"

namespace {

TEST(MeshVertices, ShapesGiveValidTrianglesWithUnitNormalsOnTheirSurface) {
  struct Case {
    engine::Mesh::Kind kind;
    glm::vec3 size;
  };
  for (const Case c : {Case{engine::Mesh::Kind::Box, {2.0f, 0.5f, 1.0f}}, Case{engine::Mesh::Kind::Sphere, {0.1f, 0.1f, 0.1f}},
                       Case{engine::Mesh::Kind::Cylinder, {1.0f, 0.2f, 1.0f}}, Case{engine::Mesh::Kind::Quad, {3.0f, 1.0f, 0.0f}}}) {
    engine::Mesh mesh;
    mesh.kind = c.kind;
    mesh.size = c.size;
    std::vector<engine::MeshVertex> vs;
    std::vector<std::uint32_t> is;
    engine::BuildMeshVertices(mesh, 0.0f, vs, is);
    // Has to be fatal: for an empty range max_element returns the end iterator, which must not be
    // dereferenced below.
    ASSERT_FALSE(is.empty());
    EXPECT_EQ(is.size() % 3, 0u);
    EXPECT_LT(*std::max_element(is.begin(), is.end()), vs.size());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : vs) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    }
    // The bounds started inverted, so the first vertex replaced both. The quad's z size of 0
    // demands a flat shape.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(hi[axis] - lo[axis], c.size[axis], 1e-4f) << int(c.kind);
  }
}

TEST(MeshVertices, LargeBoxFacesAreGriddedAndRepeatTheirPictureBySize) {
  engine::Mesh box;
  box.size = {1.0f, 1.0f, 1.0f};
  std::vector<engine::MeshVertex> vs;
  std::vector<std::uint32_t> is;
  engine::BuildMeshVertices(box, 2.0f, vs, is);
  EXPECT_EQ(vs.size(), 6u * 5 * 5);  // 4 x 4 cells of 25 cm a face
  float maxU = 0.0f;
  for (const auto& v : vs) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 2.0f, 1e-5f);  // two repeats over a metre
}

TEST(MeshVertices, ACustomMeshWithoutNormalsGetsThemFromItsTriangles) {
  engine::Mesh mesh;
  mesh.kind = engine::Mesh::Kind::Custom;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 2, 1};
  std::vector<engine::MeshVertex> vs;
  std::vector<std::uint32_t> is;
  engine::BuildMeshVertices(mesh, 0.0f, vs, is);
  ASSERT_EQ(vs.size(), 3u);
  EXPECT_EQ(is, mesh.indices);
  // The edges (0,0,1) and (1,0,0) from the first corner have the cross product (0,1,0); the
  // absolute value accepts either direction.
  for (const auto& v : vs) EXPECT_NEAR(std::abs(v.normal.y), 1.0f, 1e-5f);
}

}  // namespace

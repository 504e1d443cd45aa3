/*
 * Turns a mesh description into a vertex list and a triangle index list. BuildMeshVertices empties
 * both lists and hands them to the builder for the mesh's kind, which fills them. Each vertex gets
 * a position, a normal and two pairs of surface coordinates; the pairs differ only on boxes, where
 * uvPerMetre can scale the first. Triangles of the built-in shapes run counterclockwise seen from
 * the side their normal points to, and a change to the index order must keep that.
 */
#include "engine/mesh_vertices.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Box faces: normal, the face's u and v directions (v runs down the picture).
struct Face {
  glm::vec3 n, u, v;
};
constexpr Face kBoxFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

void BuildBox(const glm::vec3& size, float uvPerMetre, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  const glm::vec3 h = size * 0.5f;
  for (const Face& f : kBoxFaces) {
    // Picks the box side that the face direction runs along: for the +x face u is -z, so du is
    // size.z.
    const float du = std::abs(glm::dot(f.u, size)), dv = std::abs(glm::dot(f.v, size));
    // A face 2 m wide at 0.5 per metre spans 1. With 0 or less the picture is stretched once over
    // the face, whatever its size.
    const glm::vec2 span = uvPerMetre > 0 ? glm::vec2(du, dv) * uvPerMetre : glm::vec2(1.0f);
    // Lamp light is worked out per vertex, so big faces get a grid of about 25 cm cells.
    const int nu = std::clamp(static_cast<int>(std::ceil(du / 0.25f)), 1, 32);
    // 2 m gives 8 cells, 10 m would give 40 and is held to 32. The lower bound of 1 keeps a flat
    // box from dividing by zero below.
    const int nv = std::clamp(static_cast<int>(std::ceil(dv / 0.25f)), 1, 32);
    const auto base = static_cast<std::uint32_t>(vs.size());
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        const float su = static_cast<float>(i) / nu, sv = static_cast<float>(j) / nv;
        const glm::vec3 p = f.n * glm::abs(glm::dot(f.n, h)) + f.u * (su - 0.5f) * du + f.v * (sv - 0.5f) * dv;
        vs.push_back({p, f.n, glm::vec2(su, sv) * span, glm::vec2(su, sv)});
      }
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        // A row has nu + 1 vertices, so with 8 cells the vertex one row down from a is a + 9.
        const std::uint32_t a = base + j * (nu + 1) + i, b = a + 1, c = a + nu + 1, d = c + 1;
        is.insert(is.end(), {a, d, b, a, c, d});
      }
  }
}

void BuildSphere(const glm::vec3& size, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  constexpr int kRings = 20, kSegments = 36;
  for (int r = 0; r <= kRings; ++r) {
    const float v = static_cast<float>(r) / kRings, theta = v * kPi;
    // The last vertex of a ring lies where the first does but has u = 1 instead of 0. Sharing one
    // would run the whole picture backwards across the last segment.
    for (int s = 0; s <= kSegments; ++s) {
      const float u = static_cast<float>(s) / kSegments, phi = u * 2.0f * kPi;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
      vs.push_back({n * size * 0.5f, n, {u, v}, {u, v}});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<std::uint32_t>(r * (kSegments + 1) + s), b = a + kSegments + 1;
      is.insert(is.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

// Upright cylinder; its caps carry polar coordinates (angle, radius 0..1) for flat rings.
void BuildCylinder(const glm::vec3& size, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  constexpr int kSegments = 48;
  const glm::vec3 h = size * 0.5f;
  for (float side : {1.0f, -1.0f}) {
    const auto centre = static_cast<std::uint32_t>(vs.size());
    vs.push_back({{0, side * h.y, 0}, {0, side, 0}, {0.5f, 0.0f}, {0.5f, 0.0f}});
    for (int s = 0; s <= kSegments; ++s) {
      const float u = static_cast<float>(s) / kSegments, a = u * 2.0f * kPi;
      vs.push_back({{std::cos(a) * h.x, side * h.y, std::sin(a) * h.z}, {0, side, 0}, {u, 1.0f}, {u, 1.0f}});
    }
    for (int s = 0; s < kSegments; ++s) {
      const auto a = centre + 1 + s;
      // The two caps face opposite ways, so their triangles run in opposite order.
      if (side > 0) is.insert(is.end(), {centre, a + 1, a});
      else is.insert(is.end(), {centre, a, a + 1});
    }
  }
  // The wall repeats the rim positions with normals pointing sideways; sharing the cap vertices
  // would shade the sharp edge as if it were round.
  const auto base = static_cast<std::uint32_t>(vs.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float u = static_cast<float>(s) / kSegments, a = u * 2.0f * kPi;
    const glm::vec3 n(std::cos(a), 0, std::sin(a));
    vs.push_back({{n.x * h.x, h.y, n.z * h.z}, n, {u, 0}, {u, 0}});
    vs.push_back({{n.x * h.x, -h.y, n.z * h.z}, n, {u, 1}, {u, 1}});
  }
  for (int s = 0; s < kSegments; ++s) {
    // Wall vertices come in pairs, top then bottom, so a + 2 is the next top one.
    const auto a = base + 2 * s;
    is.insert(is.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

void BuildQuad(const glm::vec3& size, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  const glm::vec2 h(size.x * 0.5f, size.y * 0.5f);
  vs.push_back({{-h.x, h.y, 0}, {0, 0, 1}, {0, 0}, {0, 0}});
  vs.push_back({{h.x, h.y, 0}, {0, 0, 1}, {1, 0}, {1, 0}});
  vs.push_back({{h.x, -h.y, 0}, {0, 0, 1}, {1, 1}, {1, 1}});
  vs.push_back({{-h.x, -h.y, 0}, {0, 0, 1}, {0, 1}, {0, 1}});
  // These indices are absolute, so the quad relies on vs being empty on entry.
  is.insert(is.end(), {0, 2, 1, 0, 3, 2});
}

void BuildCustom(const Mesh& mesh, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  std::vector<glm::vec3> normals = mesh.normals;
  // Normals are used only when there is one for each vertex; otherwise they are worked out from
  // the triangles.
  if (normals.size() != mesh.vertices.size()) {
    normals.assign(mesh.vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      // Left unnormalized on purpose of the sum: its length is twice the triangle's area, so
      // larger triangles pull a shared vertex's normal harder.
      const glm::vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      normals[a] += n, normals[b] += n, normals[c] += n;
    }
    // A vertex that no triangle with an area uses has a zero sum, which cannot be normalized, so
    // it points up.
    for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  }
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    vs.push_back({mesh.vertices[i], normals[i], uv, uv});
  }
  is = mesh.indices;
}

}  // namespace

void BuildMeshVertices(const Mesh& mesh, float uvPerMetre, std::vector<MeshVertex>& vs, std::vector<std::uint32_t>& is) {
  vs.clear();
  is.clear();
  switch (mesh.kind) {
    case Mesh::Kind::Box: BuildBox(mesh.size, uvPerMetre, vs, is); break;
    case Mesh::Kind::Sphere: BuildSphere(mesh.size, vs, is); break;
    case Mesh::Kind::Cylinder: BuildCylinder(mesh.size, vs, is); break;
    case Mesh::Kind::Quad: BuildQuad(mesh.size, vs, is); break;
    case Mesh::Kind::Custom: BuildCustom(mesh, vs, is); break;
  }
}

}  // namespace engine

/*
 * Uploads a mesh to GL buffers the first time it is asked for and returns the same GpuMesh
 * afterwards. Entries are found by the mesh's address, with a weak owner to detect an address used
 * again, and Collect frees those whose mesh has died.
 */
#include "engine/backends/gl/gl_meshes.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "engine/mesh_vertices.h"
#include "engine/rendering.h"

namespace engine::gl {

// Runs on reset and on Collect too, so the GL context has to be current there.
GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
}

GpuMesh& GpuMeshes::For(const std::shared_ptr<Mesh>& mesh, float uvPerMetre) {
  auto& slot = meshes_[mesh.get()];
  // One entry is kept per mesh: asking with another uvPerMetre destroys the old buffers and any
  // reference handed out for them.
  if (slot && (slot->owner.lock() != mesh || slot->uvPerMetre != uvPerMetre)) slot.reset();
  if (slot) return *slot;
  std::vector<MeshVertex> vs;
  std::vector<std::uint32_t> is;
  BuildMeshVertices(*mesh, uvPerMetre, vs, is);
  slot = std::make_unique<GpuMesh>();
  slot->owner = mesh;
  slot->uvPerMetre = uvPerMetre;
  slot->count = static_cast<int>(is.size());
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : vs) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  // The middle of the bounding box, not the average vertex: x values -1, 0 and 5 give 2.
  slot->centre = vs.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
  glGenVertexArrays(1, &slot->vao);
  glGenBuffers(1, &slot->vbo);
  glGenBuffers(1, &slot->ibo);
  // Bound first, because the vertex array records the index buffer and the attribute pointers set
  // while it is bound.
  glBindVertexArray(slot->vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(MeshVertex)), vs.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(is.size() * sizeof(std::uint32_t)), is.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv2)));
  glBindVertexArray(0);
  return *slot;
}

void GpuMeshes::Collect() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
}

}  // namespace engine::gl

#pragma once

#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

struct Mesh;

namespace gl {

// A mesh's vertex and index buffers on the GPU, built from the engine's mesh description.
struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  float uvPerMetre = 0.0f;
  unsigned vao = 0, vbo = 0, ibo = 0;
  int count = 0;  // indices
  glm::vec3 centre{0.0f};  // of the bounding box, in the mesh's own space
  ~GpuMesh();
};

// The GPU copies of the meshes drawn, kept while their mesh lives.
class GpuMeshes {
 public:
  // The mesh's GPU copy, built when it is first drawn or its texture tiling changed.
  GpuMesh& For(const std::shared_ptr<Mesh>& mesh, float uvPerMetre);
  // Frees the copies of meshes that are gone (an unloaded scene).
  void Collect();

 private:
  std::unordered_map<const void*, std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace gl
}  // namespace engine

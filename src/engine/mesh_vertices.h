#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rendering.h"

namespace engine {

// One corner of a drawn triangle: position and normal in the mesh's frame, the picture's uv and a
// second uv for light maps and rings.
struct MeshVertex {
  glm::vec3 position, normal;
  glm::vec2 uv, uv2;
};

// The triangles a renderer draws for a mesh (three indices each, wound as the mirrored view wants).
// Boxes are gridded in about 25 cm cells, since lamp light is worked out per vertex; uvPerMetre > 0
// repeats a box's picture by size instead of stretching it once over each face.
void BuildMeshVertices(const Mesh& mesh, float uvPerMetre, std::vector<MeshVertex>& vertices,
                       std::vector<std::uint32_t>& indices);

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;

namespace gl {

struct RenderParts;

// The scene through the camera into its part of the area (x, y from the bottom-left, width,
// height): opaque pieces near to far, pieces with holes, see-through pieces far to near, then
// the effects.
void DrawScenePass(RenderParts& parts, const Camera& camera, const glm::ivec4& area);

}  // namespace gl
}  // namespace engine

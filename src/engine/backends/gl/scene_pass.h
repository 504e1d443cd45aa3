#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;

namespace gl {

struct RenderParts;

// The scene through the camera into its part of the area (x, y from the bottom-left, width,
// height): opaque pieces near to far, pieces with holes, see-through pieces far to near, then
// the effects. With `hidden` (the UI covers the whole area) nothing is drawn, but the pieces'
// pictures and meshes are made ready (see GpuTextures::Prepare).
void DrawScenePass(RenderParts& parts, const Camera& camera, const glm::ivec4& area, bool hidden = false);

}  // namespace gl
}  // namespace engine

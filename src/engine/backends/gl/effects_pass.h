#pragma once

#include <glm/glm.hpp>

namespace engine::gl {

struct RenderParts;

// Particles, trails and the world canvases (the scoreboard), over the scene's depth without
// writing it, batched by picture and blending.
void DrawEffectsPass(RenderParts& parts, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye);

}  // namespace engine::gl

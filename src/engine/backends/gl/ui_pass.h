#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct UiQuad;

namespace gl {

struct RenderParts;

// The UI's quads (window pixels, origin top-left) over everything in the area, runs of the same
// picture and clip in one draw.
void DrawUiPass(RenderParts& parts, const std::vector<UiQuad>& quads, const glm::ivec4& area);

}  // namespace gl
}  // namespace engine

#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct UiQuad;

namespace gl {

struct RenderParts;

// The UI's quads (window pixels, origin top-left) over everything in the area, runs of the same
// picture and clip in one draw. Quads before `firstShown` are hidden under a later one: their
// pictures are uploaded (and kept as drawn), but nothing of them is drawn.
void DrawUiPass(RenderParts& parts, const std::vector<UiQuad>& quads, const glm::ivec4& area,
                std::size_t firstShown = 0);

// The last quad that hides everything under it, if any: a plain, fully opaque colour over the whole
// area, unclipped (the loading overlay's backing, say). Drawn with alpha blending it replaces every
// pixel, so what lies under it need not be drawn.
std::optional<std::size_t> CoveringQuad(const std::vector<UiQuad>& quads, int width, int height);

}  // namespace gl
}  // namespace engine

#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rendering.h"
#include "engine/screen.h"

namespace engine::ui {

// One textured rectangle of the user interface, ready to draw.
struct UiQuad {
  Rect rect;                         // window pixels, origin top-left
  std::shared_ptr<Texture> texture;  // null: plain colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};   // texture area: u, v of the top-left corner (rows from the top), extent
  glm::vec4 color{1.0f};             // RGBA, group opacity already applied
  Rect clip;                         // window pixels, origin top-left; drawing outside it is cut away
};

// The quads of every visible element of the screen canvases for a window of that size, in drawing
// order (canvas sorting order, then hierarchy and sibling order). Clears `out` first.
void CollectDrawList(std::vector<UiQuad>& out, int windowWidth, int windowHeight);

}  // namespace engine::ui

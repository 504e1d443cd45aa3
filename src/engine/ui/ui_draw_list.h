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

// One rectangle of a world canvas, in world space, for the scene renderer to draw with the scene.
struct UiWorldQuad {
  glm::vec3 corners[4];              // top-left, top-right, bottom-right, bottom-left
  std::shared_ptr<Texture> texture;  // null: plain colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};   // as for UiQuad: the top-left corner's u, v and the extent
  glm::vec4 color{1.0f};
};

// The quads of every visible element of the world canvases, canvas by canvas in drawing order.
// Their masks do not clip. Clears `out` first.
void CollectWorldDrawList(std::vector<UiWorldQuad>& out);

}  // namespace engine::ui

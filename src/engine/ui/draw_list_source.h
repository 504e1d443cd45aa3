#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rendering.h"
#include "engine/screen.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::ui {

// The quads of every visible element of the screen canvases for a window of that size, in drawing
// order (canvas sorting order, then hierarchy and sibling order); what the renderer's UI source
// gives it each frame. Quads outside any mask carry no clip. Clears `out` first.
void CollectDrawList(std::vector<UiQuad>& out, int windowWidth, int windowHeight);

// One rectangle of a world canvas, in world space, for the scene renderer to draw with the scene.
struct UiWorldQuad {
  glm::vec3 corners[4];                  // top-left, top-right, bottom-right, bottom-left
  std::shared_ptr<Texture> texture;      // null: plain colour
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 at the top-left corner, u1, v1 at the bottom-right
  glm::vec4 color{1.0f};
};

// The quads of every visible element of the world canvases, canvas by canvas in drawing order.
// Their masks do not clip. Clears `out` first.
void CollectWorldDrawList(std::vector<UiWorldQuad>& out);

// A quad from rectangles (x, y, width, height) in window pixels, origin top-left.
UiQuad MakeUiQuad(const Rect& rect, std::shared_ptr<Texture> texture, const Rect& uv, glm::vec4 color, const Rect& clip);

}  // namespace engine::ui

#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

// One rectangle of the UI as the renderer draws it, in window pixels with the origin top-left.
struct UiQuad {
  glm::vec4 rect{0.0f};                       // x0, y0, x1, y1
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};       // u0, v0, u1, v1
  glm::vec4 color{1.0f};                      // group opacity already applied
  glm::vec4 clip{0.0f};                       // x0, y0, x1, y1; empty = no clipping
  std::shared_ptr<Texture> texture;           // null: plain colour
};

}  // namespace engine

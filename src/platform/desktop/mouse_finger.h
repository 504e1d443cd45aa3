#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/input.h"

namespace platform {

// The desktop mouse acting as one finger of a phone: presses, moves and releases between frames
// become the touch of each frame with the phase a touch screen would report.
class MouseFinger {
 public:
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);
  // The finger's touch for the coming frame; none when it is not on the screen.
  std::optional<engine::Touch> NextFrame();

 private:
  bool down_ = false, began_ = false, ended_ = false, moved_ = false;
  glm::vec2 position_{0.0f}, lastPosition_{0.0f};
  int id_ = 0;
};

}  // namespace platform

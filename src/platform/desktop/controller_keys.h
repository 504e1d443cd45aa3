#pragma once

#include <glm/glm.hpp>

#include "engine/input.h"

namespace platform {

// A game controller as the keys the menus and the game already answer to: the pad and the left
// stick are the arrow keys, A is Enter, B and Start are Escape (back, and the pause menu in play).
class ControllerKeys {
 public:
  // The key an SDL game-controller button stands for; None for the buttons that mean nothing.
  static engine::KeyCode KeyForButton(int sdlButton);

  // The left stick (-1 to 1, y up) as an arrow key: pushed past 60 % it presses the arrow of its
  // main direction, and back under 30 % it lets go, so a resting stick's wobble presses nothing.
  void Stick(glm::vec2 stick, engine::InputState& input);

 private:
  engine::KeyCode held_ = engine::KeyCode::None;
};

}  // namespace platform

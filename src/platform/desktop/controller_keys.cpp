/*
 * Translates controller input into key codes. Buttons go through a stateless mapping that leaves
 * the key events to the caller, while the stick sends its own press and release events and
 * remembers the one arrow it holds between calls.
 */
#include "platform/desktop/controller_keys.h"

#include <SDL.h>

#include <cmath>

namespace platform {

engine::KeyCode ControllerKeys::KeyForButton(int button) {
  using engine::KeyCode;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
    default: return KeyCode::None;
  }
}

void ControllerKeys::Stick(glm::vec2 stick, engine::InputState& input) {
  using engine::KeyCode;
  constexpr float kPress = 0.6f, kRelease = 0.3f;
  // The larger axis decides, not the diagonal length: (0.5, 0.5) counts as 0.5 and presses nothing
  // from rest.
  const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
  // Between the two thresholds the held key stays as it is. An exact diagonal such as (0.7, 0.7)
  // goes to the vertical arrow.
  KeyCode wanted = held_;
  if (reach < kRelease) {
    wanted = KeyCode::None;
  } else if (reach >= kPress) {
    if (std::abs(stick.x) > std::abs(stick.y)) wanted = stick.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow;
    else wanted = stick.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow;
  }
  if (wanted == held_) return;
  // The old arrow is released before the new one is pressed, so the stick never holds two.
  if (held_ != KeyCode::None) input.KeyEvent(held_, false);
  if (wanted != KeyCode::None) input.KeyEvent(wanted, true);
  held_ = wanted;
}

}  // namespace platform

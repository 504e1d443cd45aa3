#pragma once

#include <string>

#include "engine/input.h"
#include "engine/ui/element_finder.h"

namespace testing_support {

// True when the element of that name is on screen and a tap would reach it.
inline bool Shown(const std::string& name) { return engine::ui::ReachablePoint(name).has_value(); }

// Clicks the named element with the mouse at its middle (a press and a release, a frame each), as
// a player would. False, with no click, when the element cannot be reached.
template <class Frames>
bool ClickOn(const std::string& name, Frames&& frames) {
  const auto at = engine::ui::ReachablePoint(name);
  if (!at) return false;
  engine::InputState& input = engine::Input::state();
  input.MouseMove(*at);
  input.MouseButtonEvent(0, true);
  frames(1);
  input.MouseButtonEvent(0, false);
  frames(1);
  return true;
}

// A key going down in one frame and up in the next.
template <class Frames>
void PressKey(engine::KeyCode key, Frames&& frames) {
  engine::Input::state().KeyEvent(key, true);
  frames(1);
  engine::Input::state().KeyEvent(key, false);
  frames(1);
}

}  // namespace testing_support

#pragma once

#include <set>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  F3,
  F11,
  F12,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Input as the game reads it during a frame. Backends (the window, a test, the autoplayer) feed
// events between frames; the engine latches them at the start of each frame, so a key pressed and
// released between two frames still reads as pressed for one frame.
class InputState {
 public:
  // Feeding (any time between frames).
  void KeyEvent(KeyCode key, bool down);
  void MouseMove(glm::vec2 position) { mousePosition_ = position; }
  void MouseButtonEvent(int button, bool down);
  // Wheel movement in notches (y up), summed until the next frame.
  void MouseWheel(glm::vec2 delta) { pendingScroll_ += delta; }
  // Touches of the coming frame, as the device reports them (finger ids and phases).
  void SetTouches(std::vector<Touch> touches) { pendingTouches_ = std::move(touches); }
  void SetAcceleration(glm::vec3 acceleration) { acceleration_ = acceleration; }
  // A game controller's right stick, -1 to 1 on each axis, y up; zero without a controller. (The
  // buttons, the pad and the left stick arrive as the keys they stand for.)
  void SetRightStick(glm::vec2 stick) { rightStick_ = stick; }

  // Called by the engine at the start of a frame.
  void BeginFrame();

  bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
  bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  glm::vec3 acceleration() const { return acceleration_; }
  glm::vec2 rightStick() const { return rightStick_; }
  // Anything the player does this frame: a key, button or touch held or changing, the wheel or the
  // right stick moved (pointer movement is told by comparing positions).
  bool anyActivity() const;

 private:
  std::set<KeyCode> held_, down_, up_, pendingDown_, pendingUp_;
  bool mouseHeld_[3] = {false, false, false};
  bool mouseDown_[3] = {false, false, false};
  bool mouseUp_[3] = {false, false, false};
  bool pendingMouseDown_[3] = {false, false, false};
  bool pendingMouseUp_[3] = {false, false, false};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 scroll_{0.0f}, pendingScroll_{0.0f};
  std::vector<Touch> touches_, pendingTouches_;
  glm::vec3 acceleration_{0.0f};
  glm::vec2 rightStick_{0.0f};
};

// Static view of the running engine's input.
class Input {
 public:
  static InputState& state();
  static bool GetKey(KeyCode key) { return state().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
  static bool GetMouseButton(int b) { return state().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return state().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return state().GetMouseButtonUp(b); }
  static glm::vec3 mousePosition() { return glm::vec3(state().mousePosition(), 0.0f); }
  static glm::vec2 mouseScrollDelta() { return state().mouseScrollDelta(); }
  static const std::vector<Touch>& touches() { return state().touches(); }
  static int touchCount() { return static_cast<int>(state().touches().size()); }
  static glm::vec3 acceleration() { return state().acceleration(); }
  static glm::vec2 rightStick() { return state().rightStick(); }
};

}  // namespace engine

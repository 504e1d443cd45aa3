/*
 * Collects input events between frames and turns them into the state the game reads during one.
 * The event methods write only to pending sets and flags; BeginFrame moves these into the down, up
 * and held state behind the getters, so a key's answer stays the same until the next BeginFrame.
 */
#include "engine/input.h"

#include "engine/engine.h"

namespace engine {

void InputState::KeyEvent(KeyCode key, bool down) {
  if (down) {
    pendingDown_.insert(key);
  } else {
    pendingUp_.insert(key);
  }
}

void InputState::MouseButtonEvent(int button, bool down) {
  // The button arrays have three slots, so other button numbers are dropped.
  if (button < 0 || button > 2) return;
  (down ? pendingMouseDown_ : pendingMouseUp_)[button] = true;
}

void InputState::BeginFrame() {
  down_ = std::move(pendingDown_);
  up_ = std::move(pendingUp_);
  pendingDown_.clear();
  pendingUp_.clear();
  for (KeyCode k : down_) held_.insert(k);
  for (KeyCode k : up_) {
    // A press and a release between two frames: pressed this frame, released by the next.
    if (down_.count(k)) {
      pendingUp_.insert(k);
    } else {
      held_.erase(k);
    }
  }
  // up_ cannot be trimmed while the loop above walks it, so the postponed releases come out here.
  // pendingUp_ was emptied earlier and holds nothing else.
  for (KeyCode k : pendingUp_) up_.erase(k);
  for (int b = 0; b < 3; ++b) {
    mouseDown_[b] = pendingMouseDown_[b];
    // When both came in one gap, the press wins now and the release stays pending.
    mouseUp_[b] = pendingMouseUp_[b] && !pendingMouseDown_[b];
    if (pendingMouseDown_[b]) mouseHeld_[b] = true;
    if (mouseUp_[b]) mouseHeld_[b] = false;
    // A click inside one frame gap releases on the next frame.
    pendingMouseUp_[b] = pendingMouseUp_[b] && pendingMouseDown_[b];
    pendingMouseDown_[b] = false;
  }
  scroll_ = pendingScroll_;
  pendingScroll_ = glm::vec2(0.0f);
  touches_ = std::move(pendingTouches_);
  pendingTouches_.clear();
}

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }

InputState& Input::state() { return Engine::Get().Service<InputState>(); }

bool InputState::anyActivity() const {
  for (int b = 0; b < 3; ++b)
    if (mouseHeld_[b] || mouseDown_[b] || mouseUp_[b]) return true;
  return !held_.empty() || !down_.empty() || !up_.empty() || !touches_.empty() || scroll_ != glm::vec2(0.0f) ||
         rightStick_ != glm::vec2(0.0f);
}

}  // namespace engine

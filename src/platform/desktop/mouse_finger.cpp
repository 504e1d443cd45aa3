#include "platform/desktop/mouse_finger.h"

namespace platform {

void MouseFinger::Press(glm::vec2 position) {
  if (down_) return;
  down_ = began_ = true;
  position_ = lastPosition_ = position;
  // Every touch gets a new finger id, as a phone numbers them.
  ++id_;
}

void MouseFinger::Move(glm::vec2 position) {
  if (!down_) return;
  position_ = position;
  moved_ = true;
}

void MouseFinger::Release(glm::vec2 position) {
  if (!down_) return;
  down_ = false;
  ended_ = true;
  position_ = position;
}

std::optional<engine::Touch> MouseFinger::NextFrame() {
  if (!began_ && !down_ && !ended_) return std::nullopt;
  engine::Touch t;
  t.fingerId = id_;
  t.position = position_;
  t.deltaPosition = began_ ? glm::vec2(0.0f) : position_ - lastPosition_;
  if (ended_) {
    // Also a press and release within one frame: the lift is what the frame sees.
    t.phase = engine::TouchPhase::Ended;
  } else if (began_) {
    t.phase = engine::TouchPhase::Began;
  } else {
    t.phase = moved_ ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
  }
  lastPosition_ = position_;
  began_ = ended_ = moved_ = false;
  return t;
}

}  // namespace platform

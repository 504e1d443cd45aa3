#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/rendering.h"

namespace rolvex {

// A light mark on the lane in front of the waiting ball while the finger is down: it points where
// the swipe so far would send the ball, grows with the strength it would give, and warms from green
// through the sweet spot's yellow to red at full strength.
class SwipeCue : public engine::Component {
 public:
  float minLength = 0.08f, maxLength = 0.5f;
  float gap = 0.05f;  // from the ball's centre to the mark's start
  float width = 0.03f;
  float sweetSpot = 0.72f;
  float laneIncline = 8.0f;  // degrees the lane rises toward the target
  float lift = -0.036f;      // below the ball's centre, just over the lane

  void Awake() override;

  void Show(const glm::vec3& ballPosition, float xDelta, float force);
  void Hide();
  bool shown() const { return shown_; }
  float shownForce() const { return force_; }

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
  std::shared_ptr<engine::Material> material_;
  bool shown_ = false;
  float force_ = 0.0f;
};

}  // namespace rolvex

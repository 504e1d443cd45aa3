#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace rolvex {

// A controller's flick of the right stick (or pull of the trigger) as the player's swipe: the
// stick pushed out and springing back launches a ball. How far it was pushed sets the strength
// and its lean to a side the aim. A finger's swipe is judged by its speed and length on the
// glass; a stick always springs back at the same speed, so its reach alone sets the strength,
// spread over the range of launches that reach the holes.
class StickSwipe {
 public:
  // Tuned with the scene: the stick's reach that starts and the one that ends a flick; the launch
  // force of the shortest and of a full flick; the sideways aim of a flick fully to one side.
  float startReach = 0.35f, releaseReach = 0.2f;
  float minForce = 0.55f, maxForce = 0.85f;
  float aim = 0.12f;

  struct Launch {
    float xDelta;  // as BallManager::LaunchNextBall takes it (world x, so a lean right is negative)
    float force;
  };

  // The stick's position this frame (-1 to 1, y up): a launch when an upward flick ends.
  std::optional<Launch> Update(glm::vec2 stick);
  bool flicking() const { return flicking_; }

 private:
  bool flicking_ = false;
  glm::vec2 farthest_{0.0f};
};

}  // namespace rolvex

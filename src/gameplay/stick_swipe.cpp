#include "gameplay/stick_swipe.h"

#include <algorithm>

namespace rolvex {

std::optional<StickSwipe::Launch> StickSwipe::Update(glm::vec2 stick) {
  const float reach = glm::length(stick);
  if (!flicking_) {
    if (reach < startReach) return std::nullopt;
    flicking_ = true;
    farthest_ = stick;
    return std::nullopt;
  }
  if (reach > glm::length(farthest_)) farthest_ = stick;
  if (reach > releaseReach) return std::nullopt;
  flicking_ = false;
  // A flick down or to the side is no swipe up the alley.
  const float far = glm::length(farthest_);
  if (farthest_.y <= 0.0f || std::abs(farthest_.x) > farthest_.y * 2.0f) return std::nullopt;
  const float strength = std::clamp((far - startReach) / std::max(1e-3f, 1.0f - startReach), 0.0f, 1.0f);
  // The player looks up the alley toward -z: the right of the screen is the world's -x.
  return Launch{-aim * farthest_.x / far, minForce + (maxForce - minForce) * strength};
}

}  // namespace rolvex

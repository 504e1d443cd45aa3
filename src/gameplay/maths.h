#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace rolvex {

class MathS {
 public:
  // A clamped linear step: `from` below 0, `to` above 1, the linear blend between.
  static float Lerp(float from, float to, float value) {
    if (value < 0.0f) return from;
    if (value > 1.0f) return to;
    return from + (to - from) * value;
  }

  // Nearest whole number, halves to the even neighbour.
  static int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

  // A critically damped spring toward `target` with the given smoothing time; `velocity` is carried
  // between calls. No speed limit.
  static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                              float deltaTime);
};

}  // namespace rolvex

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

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

  // a + b held at the 32-bit bounds instead of wrapping: a lifetime count that reached the top stays there.
  static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
  }

  // Nearest whole number, halves to the even neighbour.
  static int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

  // A critically damped spring toward `target` with the given smoothing time; `velocity` is carried
  // between calls. No speed limit.
  static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                              float deltaTime);
};

}  // namespace rolvex

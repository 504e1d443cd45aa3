#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game, so a seeded run replays exactly.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static float value();                       // [0, 1]
  static float Range(float min, float max);   // [min, max]
  static int Range(int min, int max);         // [min, max) ; min when max <= min
  static std::mt19937& Generator();
};

}  // namespace engine

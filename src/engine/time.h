#pragma once

#include <cstdint>

namespace engine {

// Frame and game clock. Game time stretches with the time scale and stands still at 0;
// real time does not.
struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float smoothDeltaTime = 1.0f / 60.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

// Static view of the running engine's clock, as game code reads it.
class Time {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);
  static float deltaTime();  // inside a fixed step: the fixed step length
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static std::int64_t frameCount();
};

}  // namespace engine

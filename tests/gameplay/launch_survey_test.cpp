/*
 * Measures rather than tests: it asserts nothing and prints, for each key, how often each result
 * came up and the longest time a launch took. Each launch listens for the counted event, then
 * waits until the ball is counted, given back or out of time.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/random.h"
#include "support/playfield_fixture.h"

namespace {

// Launches each preset key many times and reports where the balls end up.
class LaunchSurvey : public testing_support::PlayfieldFixture {};

TEST_F(LaunchSurvey, Report) {
  // Skipped in ordinary runs; the variable's value is the number of launches per key.
  if (!std::getenv("LAUNCH_SURVEY")) GTEST_SKIP() << "set LAUNCH_SURVEY=N to run";
  const int n = std::atoi(std::getenv("LAUNCH_SURVEY"));
  const std::pair<const char*, engine::KeyCode> keys[] = {
      {"W", engine::KeyCode::W}, {"Q", engine::KeyCode::Q}, {"E", engine::KeyCode::E}, {"S", engine::KeyCode::S},
      {"X", engine::KeyCode::X}, {"1", engine::KeyCode::Alpha1}, {"2", engine::KeyCode::Alpha2},
      {"3", engine::KeyCode::Alpha3}};
  for (auto [name, key] : keys) {
    std::map<int, int> hist;
    double slowest = 0;
    for (int i = 0; i < n; ++i) {
      if (balls().GetNumBallsLeft() == 0) {
        rolvex::LoadManager::instance()->ReloadGame2();
        RunUntil([] { return !rolvex::LoadManager::instance()->isLoading; }, 600);
      }
      // -999 means no result yet, and -2 a ball given back; other values are the points reported
      // by the event.
      int result = -999;
      auto id = rolvex::Hole::BallCounted.Add([&](int p) { result = p; });
      const int before = balls().GetNumBallsLeft();
      PressKey(key);
      const double start = engine::Time::time();
      // Right after the key press the count may still equal its old value, which would look like a
      // ball given back, hence the half second.
      RunUntil([&] { return result != -999 || (balls().GetNumBallsLeft() == before && !balls().GetBallOnRamp() &&
                                               engine::Time::time() - start > 0.5); }, 1200);
      if (result == -999 && balls().GetNumBallsLeft() == before) result = -2;
      if (result == -999) {
        for (auto& b : balls().allBalls())
          if (b && b->IsActive()) {
            auto p = b->GetPosition();
            std::printf("  stuck %s at (%.3f %.3f %.3f)\n", name, p.x, p.y, p.z);
          }
      }
      slowest = std::max(slowest, engine::Time::time() - start);
      // The handler writes to this round's local result, so it must be removed before the round
      // ends.
      rolvex::Hole::BallCounted.Remove(id);
      ++hist[result];
      RunUntil([&] { return !balls().GetBallOnRamp(); }, 600);
    }
    std::printf("%s:", name);
    for (auto [k, v] : hist) std::printf(" %d:%d", k, v);
    std::printf("  (slowest %.1fs)\n", slowest);
  }
}

}  // namespace

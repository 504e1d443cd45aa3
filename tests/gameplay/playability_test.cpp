#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/random.h"
#include "flow/autoplay.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;

// Real launches on the real table: where the preset launches end up.
class Playability : public testing_support::PlayfieldFixture {
 protected:
  struct Outcome {
    int points = -999;  // hole value, -2 given back, -999 neither within the limit
    double seconds = 0;
    bool slowStarted = false, slowEnded = false;
  };
  glm::vec3 lastPosition{0.0f};

  // Presses the key with a fresh table (a new game when the balls run out) and follows the ball.
  Outcome Launch(engine::KeyCode key) {
    return Follow([&] { PressKey(key); });
  }
  // A launch along a line, as the preset keys fire them.
  Outcome LaunchLine(float start, float xDelta, float force) {
    return Follow([&] {
      mainGame().PresetLaunch(start, xDelta, force);
      Frames(1);
    });
  }
  Outcome Follow(const std::function<void()>& launch) {
    if (balls().GetNumBallsLeft() == 0) {
      rolvex::LoadManager::instance()->ReloadGame2();
      RunUntil([] { return !rolvex::LoadManager::instance()->isLoading; }, 600);
      Frames(1);
    }
    Outcome out;
    auto id = rolvex::Hole::BallCounted.Add([&](int p) { out.points = p; });
    const int before = balls().GetNumBallsLeft();
    const double start = engine::Time::time();
    launch();
    RunUntil([&] {
      return out.points != -999 || (balls().GetNumBallsLeft() == before && !balls().GetBallOnRamp());
    }, 60 * 12);
    out.seconds = engine::Time::time() - start;
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsActive()) lastPosition = ref->GetPosition();
    if (out.points == -999 && balls().GetNumBallsLeft() == before) out.points = -2;
    rolvex::Hole::BallCounted.Remove(id);
    return out;
  }
};

TEST_F(Playability, PresetLaunchesAreCountedOrGivenBackAndReachEveryValue) {
  const std::pair<char, engine::KeyCode> keys[] = {
      {'W', engine::KeyCode::W},      {'Q', engine::KeyCode::Q},      {'E', engine::KeyCode::E},
      {'S', engine::KeyCode::S},      {'X', engine::KeyCode::X},      {'1', engine::KeyCode::Alpha1},
      {'2', engine::KeyCode::Alpha2}, {'3', engine::KeyCode::Alpha3}};
  std::map<char, std::map<int, int>> results;
  std::set<int> reached;
  int wScored = 0;
  for (int round = 0; round < 32; ++round) {
    engine::Random::InitState(1000 + round);
    for (auto [name, key] : keys) {
      const Outcome o = Launch(key);
      ASSERT_NE(o.points, -999) << name << " round " << round << ": the ball neither counted nor given back; it is at (" << lastPosition.x << ", " << lastPosition.y
                                 << ", " << lastPosition.z << ")";
      EXPECT_LE(o.seconds, 10.0) << name << " round " << round;
      ++results[name][o.points];
      reached.insert(o.points);
      if (name == 'W') wScored += o.points >= 10;
    }
  }
  for (int value : {10, 20, 30, 40, 50, 100}) EXPECT_TRUE(reached.count(value)) << value << " never reached";
  // The straight launch scores; a rare hard bounce may still send it back to the player.
  EXPECT_GE(wScored, 28) << "of 32 straight launches";
  for (const auto& [name, hist] : results) {
    std::string line(1, name);
    for (auto [points, n] : hist) line += " " + std::to_string(points) + ":" + std::to_string(n);
    std::printf("%s\n", line.c_str());
  }
}

// Straight launches with a steady hand's spread, from weak to the hardest: a weak roll comes back
// to the player, the board is climbed row by row as the strength grows, and a hard flick that meets
// the backboard still drops into the board's upper rows rather than over it.
TEST_F(Playability, AStraightLaunchClimbsTheBoardWithItsStrengthAndAHardFlickStillScores) {
  struct Band {
    float force;
    double minMean, maxMean;  // points per launch, a ball given back counting 0
  };
  const Band bands[] = {{0.45f, 0, 0}, {0.58f, 5, 25}, {0.65f, 25, 45}, {0.78f, 40, 50}, {0.97f, 30, 50}};
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  double previous = -1.0;
  for (const Band& band : bands) {
    int points = 0, givenBack = 0;
    const int launches = 16;
    for (int i = 0; i < launches; ++i) {
      const Outcome o = LaunchLine(0.01f * u(rng), 0.003f * u(rng), band.force + 0.01f * u(rng));
      ASSERT_NE(o.points, -999) << "strength " << band.force;
      points += std::max(o.points, 0);
      givenBack += o.points == -2;
    }
    const double mean = static_cast<double>(points) / launches;
    EXPECT_GE(mean, band.minMean) << "strength " << band.force;
    EXPECT_LE(mean, band.maxMean) << "strength " << band.force;
    if (band.force < 0.5f) EXPECT_EQ(givenBack, launches) << "a weak roll comes back";
    if (band.force < 0.9f) EXPECT_GT(mean, previous) << "strength " << band.force << " goes no further than a weaker one";
    previous = mean;
  }
}

TEST_F(Playability, TheLastBallFliesInSlowMotionFromTheRampToTheBackboard) {
  for (int i = 0; i < 8; ++i) Launch(engine::KeyCode::W);
  ASSERT_EQ(balls().GetNumBallsLeft(), 1);
  bool slowSeen = false, endedBeforeCount = false;
  auto id = rolvex::Hole::BallCounted.Add([&](int) { endedBeforeCount = balls().slowMotionStopped(); });
  engine::Input::state().KeyEvent(engine::KeyCode::W, true);
  Frames(1);
  engine::Input::state().KeyEvent(engine::KeyCode::W, false);
  RunUntil([&] {
    if (balls().targetTimeScaleValue() < 1.0f) slowSeen = true;
    return rolvex::GameStateManager::GetGameState() != rolvex::GAME_STATE::GAME;
  }, 60 * 30);
  rolvex::Hole::BallCounted.Remove(id);
  EXPECT_TRUE(slowSeen);
  EXPECT_TRUE(endedBeforeCount);
}

TEST_F(Playability, WholeGamesPayTheGamesPlayedRewardsAtTheirMilestones) {
  std::vector<std::string> lines;
  std::vector<int> rewardGames;
  auto* player = engine::GameObject::Create("Autoplay")->AddComponent<rolvex::Autoplay>();
  player->gamesToPlay = 25;
  player->seed = 3;
  player->output = [&](const std::string& line) { lines.push_back(line); };
  int played = 0;
  bool inReward = false;
  RunUntil([&] {
    const bool reward = rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME_OVER_REWARD;
    if (reward && !inReward) rewardGames.push_back(rolvex::ScoreManager::GetGamesPlayed());
    inReward = reward;
    played = static_cast<int>(player->results().size());
    return player->finished();
  }, 60 * 60 * 30);
  ASSERT_FALSE(player->stuck());
  ASSERT_EQ(played, 25);
  EXPECT_EQ(rewardGames, (std::vector<int>{1, 10, 25}));
  EXPECT_GE(player->results()[9].finalTickets, 25);
  for (const auto& r : player->results()) EXPECT_GE(r.ballsCounted, 9);
  EXPECT_EQ(lines.size(), 26u);  // a line per game and the summary
}

}  // namespace

namespace {

// A preset and its mirror image end in mirror holes. The table is chaotic enough that one exact
// launch and its exact mirror may part on a rounding, so each is launched with the small spread of
// a steady hand (the same spread for both) and the two spreads compare: per hole, the two 100
// pockets swapped for the mirror, the counts stay within a quarter of each other, or within what
// chance alone gives (three and a half standard deviations of the difference, since rest nudges
// and icons draw from the game's random source) where few balls fell.
TEST_F(Playability, EveryPresetAndItsMirrorEndAlike) {
  struct Preset {
    const char* name;
    float start, xDelta, force;
  };
  for (const Preset& p : {Preset{"Q and E", -0.13f, 0.078f, 0.71f}, Preset{"W", 0.0f, 0.0f, 0.69f},
                          Preset{"S", 0.0f, 0.0f, 0.63f}}) {
    std::map<std::string, int> counts[2];
    for (int side = 0; side < 2; ++side) {
      std::mt19937 rng(77);
      std::uniform_real_distribution<float> u(-1.0f, 1.0f);
      for (int round = 0; round < 64; ++round) {
        const float start = p.start + 0.01f * u(rng), xDelta = p.xDelta + 0.004f * u(rng), force = p.force + 0.02f * u(rng);
        const float mirror = side == 0 ? 1.0f : -1.0f;
        const Outcome o = LaunchLine(mirror * start, mirror * xDelta, force);
        std::string hole = std::to_string(o.points);
        if (o.points == 100) hole = ((lastPosition.x < 0.0f) != (side == 1)) ? "100L" : "100R";
        ++counts[side][hole];
      }
    }
    for (int side = 0; side < 2; ++side) {
      for (const auto& [hole, n] : counts[side]) {
        const int m = counts[1 - side][hole];
        const double noise = 3.5 * std::sqrt(static_cast<double>(n + m));
        EXPECT_LE(std::abs(n - m), std::max(noise, std::max(n, m) / 4.0))
            << p.name << ", hole " << hole << ": " << counts[0][hole] << " against " << counts[1][hole] << " mirrored";
      }
    }
  }
}

}  // namespace

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class Ball;
class BonusManager;
class CameraLogic;
class GameAssets;
class GameFlow;
class MainGame;
class ScoreManager;
class Shadow;
class Table;

// Makes the game's balls, launches them, runs the slow motion of the last ball and ends the game.
class BallManager : public engine::Component {
 public:
  // Set with the scene.
  std::int32_t numBalls = 9;
  float maxBallPushForce = 1.0f;
  float sensitivityFactor = 4.0f;
  std::string ballTemplate = "Balls/Ball";
  std::string shadowTemplate = "Balls/Shadow";

  float accelerometerInput = 0.0f;
  std::int32_t lastBallIndex = -1;

  engine::Event<const engine::EventArgs&> RegisteredScore;
  engine::Event<const engine::EventArgs&> GameOver;

  void Awake() override;
  void Update() override;

  int GetNumBallsLeft() const;
  int GetNextBallIndex() const;
  Ball* GetBallOnRamp() const;
  void SetBallStartPosition(float xPos);
  float GetBallStartPosition() const { return ballStartXPosition; }
  void LaunchNextBall(float xDelta, float launchForce);
  void StartSlowMotion();
  void StopSlowMotion();
  void AddTotalBalls() { ++totalBalls; }
  engine::Routine RegisterScore();
  std::int32_t GetLastBallIndex() const { return lastBallIndex; }
  void SetSpinFactor(float spin) { accelerometerInput = spin; }
  float GetSpinFactor() const { return accelerometerInput; }
  void ExitBackend();

  // Game-service posting at the end of a game and after a sign-in. The Game Center boards are posted
  // in a chain: each post's completion starts the next, whatever its result. The chain posts the values
  // of the game that started it, even when the player has moved on to the next game by then.
  static void SubmitGooglePlayLeaderboards();
  // Starts the chain with the high-score board, keeping the values of the game just ended.
  static void SubmitLeaderboards();
  static void SubmitTicketsLeaderboards(bool result);
  static void SubmitGamesLeaderboards(bool result);
  static void SubmitLifetimeScoreLeaderboards(bool result);
  static void SubmitLifetimeTicketsLeaderboards(bool result);
  static void DoneSubmitLeaderboards(bool result);
  void SubmitAchievements();

  std::int32_t numBallsRegisteredCount() const { return numBallsRegistered; }
  std::int32_t totalBallCount() const { return totalBalls; }
  float targetTimeScaleValue() const { return targetTimeScale; }
  // The strength the input asked for at the latest launch, before the clamp to 0.2 .. 1.
  float LastRequestedForce() const { return lastRequestedForce; }
  bool slowMotionStopped() const { return stoppedSloMo; }
  const std::vector<engine::Ref<Ball>>& allBalls() const { return balls; }
  Shadow* shadowFor(int slot) const;

 private:
  std::vector<engine::Ref<Ball>> balls;
  std::vector<engine::Ref<Shadow>> myShadow;
  float maxPushForce = 1.0f;
  float ballStartXPosition = 0.0f;
  float lastRequestedForce = 0.0f;
  std::int32_t currentBallIndex = 0;
  std::int32_t numBallsRegistered = 0;
  std::int32_t totalBalls = 0;
  float targetTimeScale = 1.0f;
  float timeScaleTime = 0.0f;
  const float timeScaleSpeed = 2.0f;
  bool stoppedSloMo = true;
  const float wait2s = 2.0f;

  engine::Ref<GameFlow> gameFlow;
  engine::Ref<ScoreManager> scoreManager;
  engine::Ref<Table> table;
  engine::Ref<MainGame> mainGame;
  engine::Ref<GameAssets> gameAssets;
  engine::Ref<CameraLogic> cameraLogic;
  engine::Ref<BonusManager> bonusManager;

  // The ended game's values that the board chain posts.
  struct PostedGame {
    std::int64_t highScore = 0, tickets = 0, gamesPlayed = 0, score = 0;
  };
  static PostedGame postedGame;
};

}  // namespace rolvex

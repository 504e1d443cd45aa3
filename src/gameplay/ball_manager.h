#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class Ball;
class BonusManager;
class CameraLogic;
class MainGame;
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

  // A ball was counted (the HUD's score label follows it).
  engine::Event<const engine::EventArgs&> RegisteredScore;
  // The last ball of the game was counted and the perfect bonuses are judged: the end-of-game
  // sequence of the application flow takes over.
  engine::Event<const engine::EventArgs&> LastBallRegistered;
  // The end-of-game steps are done (raised by that sequence as its last step; the game-over
  // screen follows it).
  engine::Event<const engine::EventArgs&> GameOver;

  void Awake() override;
  void FixedUpdate() override;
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
  // Counts one ball; the one that completes the game judges the perfect bonuses and raises
  // LastBallRegistered.
  void RegisterScore();
  std::int32_t GetLastBallIndex() const { return lastBallIndex; }
  void SetSpinFactor(float spin) { accelerometerInput = spin; }
  float GetSpinFactor() const { return accelerometerInput; }
  void ExitBackend();

  // Bonus hits of this game so far (the streak the game-end achievements look at).
  int GetBonusCount() const;

  std::int32_t numBallsRegisteredCount() const { return numBallsRegistered; }
  std::int32_t totalBallCount() const { return totalBalls; }
  float targetTimeScaleValue() const { return targetTimeScale; }
  // The strength the input asked for at the latest launch, before the clamp to 0.2 .. 1.
  float LastRequestedForce() const { return lastRequestedForce; }
  bool slowMotionStopped() const { return stoppedSloMo; }
  const std::vector<engine::Ref<Ball>>& allBalls() const { return balls; }
  Shadow* shadowFor(int slot) const;
  // Where the ball of a slot lies in the rack when the game begins.
  static glm::vec3 RackPosition(int slot);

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

  engine::Ref<Table> table;
  engine::Ref<MainGame> mainGame;
  engine::Ref<CameraLogic> cameraLogic;
  engine::Ref<BonusManager> bonusManager;

};

}  // namespace rolvex

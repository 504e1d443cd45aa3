#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class BallManager;
class ScoreboardViewPresenter;

// The digit display of the game scene, on the object "Scoreboard": the running score, the
// multiplier and the balls left.
class Scoreboard : public engine::Component {
 public:
  // Decimal place weights, in single precision as the digit maths has always used them.
  static constexpr std::array<float, 6> powersof10 = {1.0f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f};

  float waitDelay = 0.25f;

  void Awake() override;
  void Start() override;

  // Shows the ledger's score (five digits, leading zeros) and multiplier.
  void SetScore();
  void ShowNumBallsLeft(int number);
  // Digit n of x (0 = ones); 9 for n of 6 or more.
  static int GetNthDigit(int x, int n);

  int ballsLeft() const { return ballsLeft_; }
  ScoreboardViewPresenter* presenter() const { return presenter_.get(); }

 private:
  engine::Routine RefreshBallsLeft();

  engine::Ref<BallManager> ballManager_;
  engine::Ref<ScoreboardViewPresenter> presenter_;
  std::int32_t ballsLeft_ = 0;
};

}  // namespace rolvex

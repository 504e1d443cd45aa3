#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "engine/routine.h"

namespace rolvex {

class Ball;
class BallManager;
class BonusManager;
class CameraLogic;
class ScoreManager;
class Table;

// A trigger volume with a point value and the index of the bonus-icon slot above it. Values of -2
// and below give the ball back uncounted; -1 and 0 count it without points.
class Hole : public engine::Component {
 public:
  std::int32_t points = 0;
  std::int32_t index = -1;

  // Raised whenever a hole counts a ball, with the hole's points (statistics, autoplay).
  static inline engine::Event<int> BallCounted;
  // This hole's own moments, for what the table shows of them (the hole's lamp, the score that
  // pops up over it, the sign of a ball given back): the points a counted ball added (its value
  // times the multiplier), and a ball given back uncounted.
  engine::Event<int> Counted;
  engine::Event<> Returned;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Routine SinkBall(engine::Ref<Ball> ball);

 private:
  void Count(Ball& ball);
  void Burst(engine::ParticleSystem* emitter, float factor);

  engine::Ref<engine::ParticleSystem> myParticleEmitter, myStarEmitter;
  engine::Ref<Table> table;
  engine::Ref<BallManager> ballManager;
  engine::Ref<ScoreManager> scoreManager;
  engine::Ref<BonusManager> bonusManager;
  engine::Ref<CameraLogic> cameraLogic;
  const float waitDelay = 0.1f;
};

}  // namespace rolvex

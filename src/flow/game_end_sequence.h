#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace rolvex {

class BallManager;
class GameAssets;
class GameFlow;
class ScoreManager;
class Table;

// The end of a game, from the moment its last ball is counted: after a pause the score becomes
// tickets, a games-played reward falls due or not, the tickets are credited, the reward view or the
// game-over screen opens, the game is saved, the game-over ad is asked for, the boards and
// achievements are posted, and the ball manager's GameOver is raised for the screens that follow it.
// It lives beside the ball manager in the game scene, so a restart during the pause ends it unrun.
class GameEndSequence : public engine::Component {
 public:
  static constexpr float kPauseSeconds = 2.0f;

  void Awake() override;
  void OnDestroy() override;

  engine::Routine Run();

 private:
  engine::Ref<BallManager> ballManager;
  engine::Ref<ScoreManager> scoreManager;
  engine::Ref<GameFlow> gameFlow;
  engine::Ref<Table> table;
  engine::Event<const engine::EventArgs&>::HandlerId lastBallId = 0;
};

}  // namespace rolvex

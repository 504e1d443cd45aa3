#pragma once

#include "engine/object.h"
#include "ui/screens/rate_game_controller.h"

namespace rolvex {

class GameNavigation;

// The rate prompt of the game scene. The hub opens it over the game-over screen every
// `promptEveryGames` games while the player has not rated and the settings offer rating; going back
// closes it onto the game-over screen, and the finished game stays finished.
class RateGameGameController : public RateGameController {
 public:
  int promptEveryGames = 10;  // scene data

  void Awake() override;
  void Back() override;

  // Whether the prompt is due after a game that brought the count to `gamesPlayed`.
  bool IsDue(int gamesPlayed) const;

 private:
  GameNavigation* hub() const;
  engine::Ref<engine::Component> hub_;
};

}  // namespace rolvex

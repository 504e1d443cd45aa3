#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"
#include "ui/screens/game_controller.h"
#include "ui/screens/game_over_view_presenter.h"

namespace rolvex {

class AdInterstitial;
class BallManager;

// The game-over screen: filled when the ball manager reports the end of a game, shown by the hub.
class GameOverController : public GameController {
 public:
  static GameOverController* instance() { return _instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  ViewPresenter* GetViewPresenter() const override { return gameOverViewPresenter.get(); }
  GameOverViewPresenter* presenter() const { return gameOverViewPresenter.get(); }

  // Follows the new game's ball manager.
  void OnMainGameLoaded() override;
  void OnGameOver();
  // What the hub does as it shows the screen: the video offer shows only while ads are on.
  void HandleMultiplier();
  void SetNumTotalTickets();

  void FreeTickets();
  void Facebook();
  void GooglePlayHandler();

 private:
  void StopFollowingGame();

  static inline engine::Ref<GameOverController> _instance;
  engine::Ref<GameOverViewPresenter> gameOverViewPresenter;
  engine::Ref<BallManager> ballManager;
  engine::Ref<AdInterstitial> ads;
  std::uint64_t freeTicketsId = 0, mainMenuId = 0, restartId = 0, facebookId = 0, googlePlayId = 0;
  std::uint64_t videoRewardedId = 0, gameOverId = 0;
};

}  // namespace rolvex

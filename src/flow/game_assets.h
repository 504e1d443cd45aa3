#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/presenters/ui_controller.h"
#include "ui/screens/game_navigation.h"

namespace rolvex {

class CurrencyBarController;
class GameOverController;
class GPController;
class HudController;
class LoadManager;
class PausedController;
class RateGameGameController;

// Controller of the scene "GameAssets", loaded beside every game: owns the in-game menu stack over
// the HUD and is the only place where the in-game menus open (freezing the game) and close.
class GameAssets : public engine::Component, public GameNavigation {
 public:
  static GameAssets* Find();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  void ShowPauseMenu();
  void ShowGPMenu();
  void ShowRewardMenu();
  void GameOver() override;
  void Back() override;
  // The rate prompt over the game-over screen (the game stays over), and its way back.
  void ShowRateGame();
  void CloseRateGame() override;

  // The menu on top of the stack (the HUD during play), or null before the panels are in.
  ViewPresenter* GetCurrentView() const { return _menuController.GetCurrentView(); }

  // GameNavigation.
  bool IsCurrentView(const ViewPresenter* view) const override;
  bool IsLoading() const override;
  void SaveGameData() override;
  void LoadFrontEnd(GAME_STATE request) override;
  void ReloadGame() override;

 private:
  // Freezes the game under `panel`; false, and nothing changes, when the panel did not load.
  bool OpenMenu(GAME_STATE state, ViewPresenter* panel, const char* menu);
  void OnMainGameLoaded();
  void OnBackKey();
  // The ticket total shows over the menus that do not show it themselves: the pause and
  // games-played screens and the rate prompt; never during play or on the game-over screen.
  void ShowCurrencyBarWhereDue();

  UIController _menuController;
  engine::Ref<HudController> _hudController;
  engine::Ref<PausedController> _pausedController;
  engine::Ref<GPController> _gpController;
  engine::Ref<GameOverController> _gameOverController;
  engine::Ref<RateGameGameController> _rateGameController;
  engine::Ref<CurrencyBarController> _currencyBarController;
  engine::Ref<LoadManager> loadManager;
  std::uint64_t pauseRequestedId = 0, gamesPlayedRequestedId = 0, mainGameLoadedId = 0;
};

}  // namespace rolvex

#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "state/game_state_manager.h"

namespace rolvex {

class HudController;
class LoadManager;

// Controller of the scene "GameAssets": owns the in-game menu stack, and is the only place where
// the in-game menus open (freezing the game) and close.
class GameAssets : public engine::Component {
 public:
  // The in-game views, as the stack holds them.
  enum class View { HUD, Pause, GPMenu, GPReward, GameOver };

  static GameAssets* Find();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  void ShowPauseMenu();
  void ShowGPMenu();
  void ShowRewardMenu();
  void GameOver();
  void Back();
  // What the screens' buttons do until those screens exist (the autoplayer and --play press them):
  // the reward view's button, on to the game-over screen; the game-over screen's restart button.
  void LeaveRewardView();
  void PlayAgain();

  const std::vector<View>& views() const { return views_; }
  bool HasCurrentView() const { return !views_.empty(); }
  View currentView() const { return views_.back(); }

 private:
  void NextView(View view);
  // Freezes the game under a menu.
  void OpenMenu(GAME_STATE state, View view);
  std::vector<View> views_;
  engine::Ref<HudController> _hudController;
  engine::Ref<LoadManager> loadManager;
  std::uint64_t pauseRequestedId = 0, gamesPlayedRequestedId = 0, mainGameLoadedId = 0;
};

}  // namespace rolvex

#pragma once

#include "state/game_state_manager.h"
#include "ui/screens/find_in_parents.h"

namespace rolvex {

class ViewPresenter;

// The in-game hub's navigation as its screens call it. The hub of the game scene implements it: one
// stack of menus over the HUD, each menu freezing the game while it is open.
class GameNavigation {
 public:
  virtual ~GameNavigation() = default;
  // Closes the top menu: the game runs again (state GAME, time scale 1).
  virtual void Back() = 0;
  // Opens the game-over screen over the HUD.
  virtual void GameOver() = 0;
  // Closes the rate prompt onto the game-over screen beneath it; the game stays over.
  virtual void CloseRateGame() = 0;
  // Whether `view` is the menu on top, so a tap on a screen that is already leaving does nothing.
  virtual bool IsCurrentView(const ViewPresenter* view) const = 0;
  // Whether a scene change is running (a restart or the way to the front end).
  virtual bool IsLoading() const = 0;
  // Writes the save file and its cloud copies.
  virtual void SaveGameData() = 0;
  // Leaves the game for the front end, opened on the main menu (FE) or the prize room (PRIZES).
  virtual void LoadFrontEnd(GAME_STATE request) = 0;
  // Reloads the playing field for a new game; the hub and its panels stay.
  virtual void ReloadGame() = 0;
};

}  // namespace rolvex

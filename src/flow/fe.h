#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace rolvex {

// Controller of the menu scene "FE": loads its screens, offers the navigation the screens call and
// writes the first-run ball and table choice.
class FE : public engine::Component {
 public:
  // The main menu's Play: reports the level start with the chosen table and ball, then loads the
  // game (the autoplayer and --play press it too).
  static void Play();

  void Start() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  void ShowMainMenu();
  void ShowPrizes();

  void LoadPrizesBalls();
  void LoadPrizesTables();
  void LoadPrizesPrizes();
  engine::Routine LoadBallsIcons();
  engine::Routine LoadTablesIcons();
  engine::Routine LoadPrizesIcons();
  void UnloadBallsIcons();
  void UnloadTablesIcons();
  void UnloadPrizesIcons();
  void ShowPrizesBalls();
  void ShowPrizesTables();
  void ShowPrizesPrizes();

  // What the screens show now, for the flow and its tests until the screen controllers exist.
  enum class View { None, MainMenu, Prizes, PrizesBalls, PrizesTables, PrizesPrizes };
  const std::vector<View>& views() const { return views_; }

 private:
  std::vector<View> views_;
};

}  // namespace rolvex

#pragma once

#include <functional>

#include "ui/screens/find_in_parents.h"

namespace rolvex {

// The navigation of the menu scene as its screens call it. The front end implements it: one stack
// for the screens, one for the overlays above them.
class FrontEndNavigation {
 public:
  virtual ~FrontEndNavigation() = default;
  // True while the menus are settled (the state is FE, no scene change runs): a tap during a
  // screen change does nothing.
  virtual bool IsMenuState() const = 0;
  // Screens: back one screen (the main menu is set up again when it shows).
  virtual void Back() = 0;
  virtual void MainMenuSetup() = 0;
  virtual void ShowPrizes() = 0;
  virtual void ShowRateGame() = 0;
  virtual void ShowCurrencyBar() = 0;
  // Overlays.
  virtual void ShowMainMenuInfoOverlay() = 0;
  virtual void ShowAreYouSureOverlay(std::function<void()> confirmHandler) = 0;
  virtual void OverlaysBack() = 0;
  // The prize room's lists, each behind a load of its icons.
  virtual void LoadPrizesBalls() = 0;
  virtual void LoadPrizesTables() = 0;
  virtual void LoadPrizesPrizes() = 0;
  // Leaves the menus for a game.
  virtual void LoadGame() = 0;
};

}  // namespace rolvex

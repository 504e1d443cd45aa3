#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace rolvex {

class GameNavigation;
class ViewPresenter;

// Base of the in-game screens whose panels lead out of a game (the pause menu and the game-over
// screen): back to the main menu, or a new game. It finds the hub among its parents.
class GameController : public engine::Component {
 public:
  virtual ViewPresenter* GetViewPresenter() const = 0;
  // Each time a game scene has loaded (the hub forwards the loader's event).
  virtual void OnMainGameLoaded() {}

  void Awake() override;

  // Button handlers: the select sound, time running again, then the way out.
  void MainMenu();
  void Restart();
  // Saves (the key-value cloud copy, the save file and its cloud snapshot), empties the menu stack
  // and loads the front end.
  void GoToMainMenu();
  // Starts the reload first and closes the top menu after it, so the HUD shows during the reload.
  void ReloadGame();

 protected:
  GameNavigation* navigation() const { return hub_ ? navigation_ : nullptr; }
  // Whether a tap on this screen's panel may act: the hub exists, no scene change runs and the
  // panel is the menu on top. A second tap while the screen is already leaving does nothing.
  bool AcceptsTap() const;

 private:
  GameNavigation* navigation_ = nullptr;
  engine::Ref<engine::Component> hub_;
};

}  // namespace rolvex

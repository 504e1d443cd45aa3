#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/screens/main_menu_view_presenter.h"

namespace rolvex {

class FrontEndNavigation;

// The main menu: play, the prize room, the sound switch, the rate button or the info toggle, and
// the game-services button.
class MainMenuController : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  // Run each time the menu shows: the rate button until the player has rated (or the settings turn
  // it off), the info toggle after.
  void Setup();
  // The info overlay was closed another way (the back key): the toggle follows without a sound.
  void InfoOverlayClosed();
  MainMenuViewPresenter* GetViewPresenter() const { return mainMenuViewPresenter.get(); }

  void Play();
  void Prizes();
  void RateGame();
  void ToggleInfo();
  void SetAudioToggle();
  void ToggleAudio();
  void Social();

 private:
  FrontEndNavigation* fe() const;

  engine::Ref<engine::Component> fe_;  // the front end, found among the parents
  engine::Ref<MainMenuViewPresenter> mainMenuViewPresenter;
  bool quiet_ = false;  // the toggle is being set from code
  std::uint64_t playId_ = 0, prizesId_ = 0, rateId_ = 0, infoId_ = 0, audioId_ = 0, socialId_ = 0;
};

}  // namespace rolvex

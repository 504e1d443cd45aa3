#pragma once

#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"
#include "ui/screens/game_controller.h"
#include "ui/screens/paused_view_presenter.h"

namespace rolvex {

class MainGame;

// The pause menu: resume, the prize room, the sound and tilt switches and the swipe sensitivity,
// which applies to the running game at once.
class PausedController : public GameController {
 public:
  static PausedController* instance() { return _instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  ViewPresenter* GetViewPresenter() const override { return pausedViewPresenter.get(); }
  PausedViewPresenter* presenter() const { return pausedViewPresenter.get(); }

  void OnMainGameLoaded() override;
  void Resume();
  void Prizes();
  void OnSensitivityChanged(float value);
  void OnAudioToggled();
  void OnTiltToggled();

 private:
  static inline engine::Ref<PausedController> _instance;
  engine::Ref<PausedViewPresenter> pausedViewPresenter;
  engine::Ref<MainGame> mainGame;
  std::uint64_t resumeId = 0, mainMenuId = 0, restartId = 0, prizesId = 0, sensitivityId = 0, audioId = 0, tiltId = 0;
};

}  // namespace rolvex

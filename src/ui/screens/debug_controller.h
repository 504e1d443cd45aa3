#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "ui/presenters/debug_fps_view_presenter.h"

namespace engine {
class GameObject;
}

namespace rolvex {

// Writes each frame-rate measurement into the debug label, and shows or hides the label with F3.
class DebugController : public engine::Component {
 public:
  engine::Ref<DebugFPSViewPresenter> debugFpsViewPresenter;
  bool showing = false;  // the read-out starts hidden: it is for developers

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnFPSUpdate();
  void SetShowing(bool show);

 private:
  engine::Event<>::HandlerId fpsHandler_ = 0;
};

// The frame-rate overlay: a canvas above the game's screens with the counter, the label panel
// "UI/Common/Panel_Debug" and the controller, in the scene being built or the active one.
engine::GameObject* CreateDebugOverlay();

}  // namespace rolvex

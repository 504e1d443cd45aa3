/*
 * Connects the frame-rate counter to an on-screen label and builds the overlay that holds both.
 * The counter raises its event, OnFPSUpdate writes the new rate into the label, and F3 flips its
 * visibility. Text is written while hidden too, so the label is current when it appears.
 */
#include "ui/screens/debug_controller.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "ui/screens/fps_counter.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

void DebugController::Awake() {
  fpsHandler_ = FPSCounter::onFPSUpdate.Add([this] { OnFPSUpdate(); });
  debugFpsViewPresenter = engine::Ref<DebugFPSViewPresenter>(engine::FindObjectOfType<DebugFPSViewPresenter>());
  if (!debugFpsViewPresenter) spdlog::debug("No frame-rate label in the scene; measurements are not shown");
}

// Applies the initial flag, so setting showing before Start decides whether the label begins
// visible.
void DebugController::Start() { SetShowing(showing); }

void DebugController::OnDestroy() {
  // The event is static and can outlive this controller, whose handler captures this.
  FPSCounter::onFPSUpdate.Remove(fpsHandler_);
  fpsHandler_ = 0;
}

void DebugController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F3)) SetShowing(!showing);
}

void DebugController::SetShowing(bool show) {
  showing = show;
  if (DebugFPSViewPresenter* view = debugFpsViewPresenter.get()) view->Show(show);
}

void DebugController::OnFPSUpdate() {
  DebugFPSViewPresenter* view = debugFpsViewPresenter.get();
  if (!view) return;
  if (LabelViewPresenter* label = view->FPSText.get())
    label->SetText(std::to_string(FPSCounter::FramesPerSec()) + " fps");
}

engine::GameObject* CreateDebugOverlay() {
  engine::GameObject* overlay = engine::GameObject::Create("Debug");
  if (!overlay) return nullptr;
  overlay->AddComponent<engine::ui::RectTransform>();
  // Above the loading overlay and the test ads, so the rate stays readable over everything.
  overlay->AddComponent<engine::ui::Canvas>()->sortingOrder = 2000;
  overlay->AddComponent<FPSCounter>();
  // The panel goes in before the controller, whose Awake looks for the label; if the panel fails
  // to load, the overlay is still built without one.
  if (auto panel = engine::ui::LoadPanel(CommonPanelPath("Panel_Debug"))) panel->Instantiate(&overlay->transform());
  overlay->AddComponent<DebugController>();
  return overlay;
}

}  // namespace rolvex

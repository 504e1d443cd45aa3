/*
 * Runs a confirmation overlay on two kinds of click handler. Awake attaches close handlers to both
 * buttons for the controller's lifetime, and each opening adds one confirm action to yes through
 * AddYesButtonHandler. A tap on yes therefore runs Close first, which leaves the overlay through
 * the navigation found among the parents and detaches the action, and then the action itself.
 */
#include "ui/screens/are_you_sure_overlay_controller.h"

#include "engine/game_object.h"
#include "state/select_sound.h"
#include "ui/screens/front_end_navigation.h"

namespace rolvex {

void AreYouSureOverlayController::Awake() {
  // Held as a component reference and cast back in Close; without a navigation parent, Close still
  // plays the sound and detaches the action.
  if (auto* nav = FindInParents<FrontEndNavigation>(transform()))
    fe_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(nav));
  auto* view = gameObject().GetComponentInChildren<AreYouSureOverlayViewPresenter>(true);
  if (!view) return;
  areYouSureOverlayViewPresenter = engine::Ref<AreYouSureOverlayViewPresenter>(view);
  auto close = [this](ViewPresenter*, const engine::EventArgs&) { Close(); };
  if (auto* yes = view->YesButton.get()) yesCloseId_ = yes->Clicked.Add(close);
  if (auto* no = view->NoButton.get()) noCloseId_ = no->Clicked.Add(close);
}

// The overlay's element presenters take their controls when they wake, after this object did.
void AreYouSureOverlayController::Start() {
  if (AreYouSureOverlayViewPresenter* view = areYouSureOverlayViewPresenter.get()) view->Show(false);
}

void AreYouSureOverlayController::OnDestroy() {
  RemoveYesButtonHandler();
  // The close handlers capture this, so they must be off the buttons before the controller goes.
  if (AreYouSureOverlayViewPresenter* view = areYouSureOverlayViewPresenter.get()) {
    if (auto* yes = view->YesButton.get()) yes->Clicked.Remove(yesCloseId_);
    if (auto* no = view->NoButton.get()) no->Clicked.Remove(noCloseId_);
  }
  areYouSureOverlayViewPresenter.reset();
}

void AreYouSureOverlayController::AddYesButtonHandler(std::function<void()> handler) {
  AreYouSureOverlayViewPresenter* view = areYouSureOverlayViewPresenter.get();
  if (!view || !view->YesButton || !handler) return;
  // One confirm action at a time: a stale one never rides along into the next confirmation.
  RemoveYesButtonHandler();
  yesEventHandler = view->YesButton->Clicked.Add(
      [handler = std::move(handler)](ViewPresenter*, const engine::EventArgs&) { handler(); });
}

void AreYouSureOverlayController::RemoveYesButtonHandler() {
  if (AreYouSureOverlayViewPresenter* view = areYouSureOverlayViewPresenter.get(); view && view->YesButton)
    view->YesButton->Clicked.Remove(yesEventHandler);
  // Back to 0, so a repeated call cannot name a handler that is already gone.
  yesEventHandler = 0;
}

void AreYouSureOverlayController::Close() {
  SelectSound::Play();
  if (auto* nav = dynamic_cast<FrontEndNavigation*>(fe_.get())) nav->OverlaysBack();
  RemoveYesButtonHandler();
}

}  // namespace rolvex

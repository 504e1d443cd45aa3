/*
 * Shows a tapped prize picture enlarged, first with the small texture the list already holds and
 * then with a full-size one loaded in the background. LoadAssets has to finish before
 * SetSpriteImage can show a picture, because without a placed panel there is no icon and the call
 * returns at once. The counter `shown_` ties the two together: each new picture and each close
 * raises it, and a load that wakes to a different value gives up.
 */
#include "ui/screens/prizes_overlay_controller.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/panel.h"
#include "prizes/prize_info.h"
#include "ui/presenters/panel_loading.h"
#include "state/select_sound.h"
#include "ui/screens/prize_room_host.h"

namespace rolvex {

void PrizesOverlayViewPresenter::Start() {
  if (!_shownBeforeStart) Show(false);
}

void PrizesOverlayViewPresenter::Show(bool show) {
  _isVisible = show;
  _shownBeforeStart = show;
  ShowIfPresent(PrizeButton, show);
  ShowIfPresent(IconImage, show);
}

void PrizesOverlayController::Awake() {
  // The host is an interface, so it is cast across to its component to be held in a Ref; Close
  // casts it back.
  if (PrizeRoomHost* found = FindPrizeRoomHost(transform()))
    host_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
}

void PrizesOverlayController::OnDestroy() { UnloadAssets(); }

engine::Routine PrizesOverlayController::LoadAssets() {
  const std::string path = EditionPanelPath("Panel_PrizesOverlay");
  auto request = engine::Resources::LoadAsync<engine::ui::PanelAsset>(path);
  while (!request->isDone()) co_await engine::NextFrame();
  engine::GameObject* copy = PlacePanel(request->asset, gameObject(), false);
  auto* view = copy ? copy->GetComponent<PrizesOverlayViewPresenter>() : nullptr;
  if (!view) {
    if (copy) spdlog::error("{} has no PrizesOverlayViewPresenter on its root", path);
    co_return;
  }
  prizesOverlayViewPresenter = engine::Ref<PrizesOverlayViewPresenter>(view);
  // The handler captures `this`, so UnloadAssets must remove it while the controller still exists.
  if (ButtonViewPresenter* button = view->PrizeButton.get())
    closeId_ = button->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Close(); });
}

void PrizesOverlayController::UnloadAssets() {
  if (PrizesOverlayViewPresenter* view = prizesOverlayViewPresenter.get()) {
    if (ButtonViewPresenter* button = view->PrizeButton.get()) button->Clicked.Remove(closeId_);
    // Lets go of the picture, so a discarded panel does not keep a full-size texture in memory.
    if (ImageViewPresenter* icon = view->IconImage.get()) icon->SetSpriteImage(nullptr);
  }
  closeId_ = 0;
  prizesOverlayViewPresenter.reset();
}

void PrizesOverlayController::SetSpriteImage(std::shared_ptr<engine::Texture> sprite, glm::vec4 color) {
  PrizesOverlayViewPresenter* view = prizesOverlayViewPresenter.get();
  ImageViewPresenter* icon = view ? view->IconImage.get() : nullptr;
  if (!icon) return;
  const std::uint64_t shown = ++shown_;
  // The weak reference and the path are both taken here because the move below empties `sprite`.
  listSprite_ = sprite;
  const std::string closeUp = sprite ? CloseUpIconPath(sprite->path) : std::string();
  icon->SetSpriteImage(std::move(sprite));
  icon->SetColor(color);
  // The lists hold small pictures; the enlarged one is only in memory while it is shown.
  if (!closeUp.empty()) StartRoutine(LoadCloseUp(closeUp, shown));
}

engine::Routine PrizesOverlayController::LoadCloseUp(std::string path, std::uint64_t shown) {
  // A picture without a full-size file is no error: the list's small one simply stays up.
  if (!engine::Engine::Get().resources().Resolve(path, engine::Texture::Extensions())) co_return;
  auto request = engine::Resources::LoadAsync<engine::Texture>(path);
  while (!request->isDone()) co_await engine::NextFrame();
  // If picture 1 is still loading when picture 2 is shown, `shown` is 1 and `shown_` is 2, so the
  // late result is dropped.
  if (shown != shown_ || !request->asset) co_return;
  // Looked up again after the wait, since the panel may have been unloaded meanwhile.
  PrizesOverlayViewPresenter* view = prizesOverlayViewPresenter.get();
  if (ImageViewPresenter* icon = view ? view->IconImage.get() : nullptr) icon->SetSpriteImage(request->asset);
}

void PrizesOverlayController::Close() {
  auto* host = dynamic_cast<PrizeRoomHost*>(host_.get());
  if (!host) return;
  SelectSound::Play();
  host->OverlaysBack();
  // Ends a load still under way, which would otherwise put the large picture back after the close.
  ++shown_;
  PrizesOverlayViewPresenter* view = prizesOverlayViewPresenter.get();
  // Swapping the small picture back drops the icon's hold on the large one; if the list has
  // released its texture, lock() gives null and the icon is cleared.
  if (ImageViewPresenter* icon = view ? view->IconImage.get() : nullptr) icon->SetSpriteImage(listSprite_.lock());
}

}  // namespace rolvex

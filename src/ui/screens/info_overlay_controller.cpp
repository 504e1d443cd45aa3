/*
 * Drives the main menu's info overlay, from hooking its controls to opening its links. Awake finds
 * the panel among the children and adds the click handlers, Start hides the panel and fills in the
 * version, and OnDestroy takes the handlers off again. The ids returned when the handlers are
 * added are what ties the first step to the last. The link addresses come from the build settings
 * at the moment of the tap.
 */
#include "ui/screens/info_overlay_controller.h"

#include "engine/game_object.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "services/native_handler.h"
#include "state/edition.h"
#include "state/select_sound.h"
#include "ui/screens/find_in_parents.h"
#include "ui/screens/front_end_navigation.h"

namespace rolvex {

void InfoOverlayController::Awake() {
  InfoOverlayViewPresenter* view = gameObject().GetComponentInChildren<InfoOverlayViewPresenter>(true);
  if (!view) return;
  infoOverlayViewPresenter = engine::Ref<InfoOverlayViewPresenter>(view);
  // Wraps a handler that takes no arguments so that it fits the Clicked event; the sender and
  // event data are dropped.
  auto click = [](auto handler) { return [handler](ViewPresenter*, const engine::EventArgs&) { handler(); }; };
  if (auto* b = view->FanPageButton.get()) fanPageId_ = b->Clicked.Add(click([this] { FanPage(); }));
  if (auto* b = view->MoreGamesButton.get()) moreGamesId_ = b->Clicked.Add(click([this] { MoreGames(); }));
  if (auto* b = view->WebsiteButton.get()) websiteId_ = b->Clicked.Add(click([this] { Website(); }));
  // The shade is an image, so it takes taps only if a button presenter sits on the same object;
  // without one, a tap on it does nothing here.
  if (ImageViewPresenter* blocker = view->BlockerImage.get())
    if (auto* b = blocker->GetComponent<ButtonViewPresenter>()) {
      shade_ = engine::Ref<ButtonViewPresenter>(b);
      shadeId_ = b->Clicked.Add(click([this] { Close(); }));
    }
}

// The overlay's element presenters take their controls when they wake, after this object did.
void InfoOverlayController::Start() {
  InfoOverlayViewPresenter* view = infoOverlayViewPresenter.get();
  if (!view) return;
  view->Show(false);
  if (view->VersionText) view->VersionText->SetText(Edition::appVersion);
}

void InfoOverlayController::OnDestroy() {
  if (InfoOverlayViewPresenter* view = infoOverlayViewPresenter.get()) {
    if (auto* b = view->FanPageButton.get()) b->Clicked.Remove(fanPageId_);
    if (auto* b = view->MoreGamesButton.get()) b->Clicked.Remove(moreGamesId_);
    if (auto* b = view->WebsiteButton.get()) b->Clicked.Remove(websiteId_);
  }
  // The button found in Awake was kept, so the handler comes off the same object it was added to.
  if (ButtonViewPresenter* b = shade_.get()) b->Clicked.Remove(shadeId_);
  infoOverlayViewPresenter.reset();
}

void InfoOverlayController::Select() { SelectSound::Play(); }

// The social page plays the select sound itself.
void InfoOverlayController::FanPage() {
  if (NativeHandler* handler = NativeHandler::instance()) handler->FacebookVisitFanpage();
}

void InfoOverlayController::Close() {
  InfoOverlayViewPresenter* view = infoOverlayViewPresenter.get();
  FrontEndNavigation* nav = FindInParents<FrontEndNavigation>(gameObject().transform());
  // Checked before the sound, so a tap on a hidden overlay or during a screen change is silent and
  // steps nothing back.
  if (!view || !view->IsVisible() || !nav || !nav->IsMenuState()) return;
  Select();
  nav->OverlaysBack();
}

void InfoOverlayController::MoreGames() {
  Select();
  platform::Platform::OpenURL(MoreGamesUrl());
}

void InfoOverlayController::Website() {
  Select();
  platform::Platform::OpenURL(WebsiteUrl(Edition::isClassic));
}

std::string InfoOverlayController::MoreGamesUrl() {
  const auto& settings = platform::BuildSettings::Get();
  // Every platform other than Android gets the Apple link.
  return settings.Value(platform::Platform::IsAndroid() ? "moreGamesUrlAndroid" : "moreGamesUrlApple");
}

std::string InfoOverlayController::WebsiteUrl(bool classic) {
  return platform::BuildSettings::Get().Value(classic ? "websiteUrlClassic" : "websiteUrl");
}

}  // namespace rolvex

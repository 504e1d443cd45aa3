/*
 * Runs the rate-game screen: loads its panel, wires the two buttons, records that the player rated
 * and opens the platform's store page. The rate button carries two handlers, one for rating and
 * one for going back, while the no button only goes back. Going back is virtual: the base just
 * plays the sound, and the front end's variant also leaves the screen and sets up the main menu.
 * LoadAssets and UnloadAssets form a pair through the stored handler ids.
 */
#include "ui/screens/rate_game_controller.h"

#include "engine/game_object.h"
#include "online/analytics.h"
#include "persistence/pref_keys.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/native_utilities.h"
#include "state/edition.h"
#include "state/select_sound.h"
#include "ui/screens/front_end_navigation.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

void RateGameViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BackgroundBlackImage, show);
  ShowIfPresent(BlockerBottomImage, show);
  ShowIfPresent(BlockerTopImage, show);
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(BottomMenuImage, show);
  ShowIfPresent(TitleText, show);
  ShowIfPresent(Star1Image, show);
  ShowIfPresent(Star2Image, show);
  ShowIfPresent(Star3Image, show);
  ShowIfPresent(Star4Image, show);
  ShowIfPresent(Star5Image, show);
  ShowIfPresent(Description1Text, show);
  ShowIfPresent(Description2Text, show);
  ShowIfPresent(RateButton, show);
  ShowIfPresent(NoButton, show);
  // The emitter is a component, not a presenter, so it is switched directly, and a panel may do
  // without it.
  if (auto* particles = Particles.get()) particles->SetEnabled(show);
}

void RateGameController::OnDestroy() { UnloadAssets(); }

engine::Routine RateGameController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_RateGame"), gameObject(), true, rateGameViewPresenter);
  RateGameViewPresenter* view = rateGameViewPresenter.get();
  // The loader has already logged a failure; with no presenter there is nothing to wire.
  if (!view) co_return;
  // Back goes through the scene's own variant.
  auto back = [this](ViewPresenter*, const engine::EventArgs&) { Back(); };
  if (auto* rate = view->RateButton.get()) {
    // Rating is added before going back, and each handler keeps its own id because both must be
    // removed separately.
    rateId_ = rate->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { RateGame(); });
    rateBackId_ = rate->Clicked.Add(back);
  }
  if (auto* no = view->NoButton.get()) noBackId_ = no->Clicked.Add(back);
}

void RateGameController::UnloadAssets() {
  if (RateGameViewPresenter* view = rateGameViewPresenter.get()) {
    if (auto* rate = view->RateButton.get()) {
      // The handlers capture `this`, so they must not outlive the controller on a button that
      // does.
      rate->Clicked.Remove(rateId_);
      rate->Clicked.Remove(rateBackId_);
    }
    if (auto* no = view->NoButton.get()) no->Clicked.Remove(noBackId_);
  }
  rateId_ = rateBackId_ = noBackId_ = 0;
  // Emptied with the ids, so a second call, such as OnDestroy after an explicit unload, finds
  // nothing to do.
  rateGameViewPresenter.reset();
}

std::string RateGameController::StorePageUrl() {
  const auto& settings = platform::BuildSettings::Get();
  // The setting is the address up to the package name, which is appended without a separator.
  return settings.Value("storePageUrlAndroid") + settings.androidPackage;
}

void RateGameController::RateGame() {
  SelectSound::Play();
  const std::string& version = Edition::appVersion;
  // Stores the version rather than a flag; the in-game prompt tests only that the key exists, so a
  // later version does not ask again.
  platform::Platform::prefs().SetString(prefkeys::kRatedGameVersion, version);
  Analytics::SetUserProperty(Analytics::DIMENSION::RATED_GAME, version);
  // On other platforms no page opens, yet the rating is still recorded above.
  if (platform::Platform::IsAndroid()) platform::Platform::OpenURL(StorePageUrl());
  else if (platform::Platform::IsIPhone()) NativeUtilities::RateGame();
}

void RateGameController::Back() { SelectSound::Play(); }

void RateGameFEController::Awake() {
  if (auto* nav = FindInParents<FrontEndNavigation>(transform()))
    fe_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(nav));
}

FrontEndNavigation* RateGameFEController::fe() const { return dynamic_cast<FrontEndNavigation*>(fe_.get()); }

void RateGameFEController::Back() {
  // The base call keeps the select sound; the view is left before the menu is set up again.
  RateGameController::Back();
  if (FrontEndNavigation* nav = fe()) {
    nav->Back();
    nav->MainMenuSetup();
  }
}

}  // namespace rolvex

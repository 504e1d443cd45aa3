/*
 * Connects the main menu panel to the rest of the front end. LoadAssets brings in the panel and
 * hooks its controls, Setup picks between the rate button and the info toggle, and UnloadAssets
 * undoes the hooks. The tap handlers go through the front end found in Awake, and those that
 * change screens act only while it reports a settled menu state. The audio and info toggles can
 * also be set from code, so their handlers have to tell that apart from a tap.
 */
#include "ui/screens/main_menu_controller.h"

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "engine/game_object.h"
#include "online/analytics.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/google_play.h"
#include "services/icloud.h"
#include "ui/presenters/panel_loading.h"
#include "ui/screens/front_end_navigation.h"
#include "ui/screens/screen_panel.h"
#include "state/audio_switch.h"
#include "state/select_sound.h"

namespace rolvex {

void MainMenuController::Awake() {
  // The front end is kept as a Ref to its component base, and fe() casts it back on each use; that
  // cast yields null when the reference is empty, which is why the callers check it.
  if (auto* nav = FindInParents<FrontEndNavigation>(transform()))
    fe_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(nav));
}

void MainMenuController::OnDestroy() { UnloadAssets(); }

FrontEndNavigation* MainMenuController::fe() const { return dynamic_cast<FrontEndNavigation*>(fe_.get()); }

engine::Routine MainMenuController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_MainMenu"), gameObject(), true, mainMenuViewPresenter);
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  // The panel may not have arrived; then nothing is hooked, and the other methods find no view and
  // do nothing.
  if (!view) co_return;
  auto click = [](auto handler) { return [handler](ViewPresenter*, const engine::EventArgs&) { handler(); }; };
  if (auto* b = view->PlayButton.get()) playId_ = b->Clicked.Add(click([this] { Play(); }));
  if (auto* b = view->PrizesButton.get()) prizesId_ = b->Clicked.Add(click([this] { Prizes(); }));
  if (auto* b = view->RateButton.get()) rateId_ = b->Clicked.Add(click([this] { RateGame(); }));
  if (auto* t = view->InfoToggle.get()) infoId_ = t->ValueChanged.Add(click([this] { ToggleInfo(); }));
  if (auto* t = view->AudioToggle.get()) audioId_ = t->ValueChanged.Add(click([this] { ToggleAudio(); }));
  if (auto* b = view->SocialGooglePlayButton.get()) socialId_ = b->Clicked.Add(click([this] { Social(); }));
  // Comes after the hooks, so a change made here also reaches ToggleAudio, which applies the same
  // audio state it was read from.
  SetAudioToggle();
}

// Can be called repeatedly: the first call empties the view reference and zeroes the ids, so a
// later one, such as that from OnDestroy, has nothing left to remove.
void MainMenuController::UnloadAssets() {
  if (MainMenuViewPresenter* view = mainMenuViewPresenter.get()) {
    if (auto* b = view->PlayButton.get()) b->Clicked.Remove(playId_);
    if (auto* b = view->PrizesButton.get()) b->Clicked.Remove(prizesId_);
    if (auto* b = view->RateButton.get()) b->Clicked.Remove(rateId_);
    if (auto* t = view->InfoToggle.get()) t->ValueChanged.Remove(infoId_);
    if (auto* t = view->AudioToggle.get()) t->ValueChanged.Remove(audioId_);
    if (auto* b = view->SocialGooglePlayButton.get()) b->Clicked.Remove(socialId_);
  }
  playId_ = prizesId_ = rateId_ = infoId_ = audioId_ = socialId_ = 0;
  mainMenuViewPresenter.reset();
}

void MainMenuController::Setup() {
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  if (!view) return;
  auto& prefs = platform::Platform::prefs();
  const bool rated = prefs.HasKey(prefkeys::kRatedGameVersion);
  const bool offered = prefs.GetInt(prefkeys::kShowMainMenuRateGame, 1) == 1;
  // Exactly one of the two controls shows. With no rated version stored and the setting absent,
  // the default 1 makes offered true and info false, so the rate button shows; a stored 0 or a
  // rated version gives the info toggle.
  const bool info = rated || !offered;
  if (auto* t = view->InfoToggle.get()) {
    // Puts the toggle back to off first, so the menu does not reappear with it on while the
    // overlay is closed.
    InfoOverlayClosed();
    t->Show(info);
  }
  if (auto* b = view->RateButton.get()) b->Show(!info);
}

void MainMenuController::InfoOverlayClosed() {
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  if (!view || !view->InfoToggle) return;
  // SetIsOn can raise ValueChanged before it returns, and ToggleInfo then sees this flag and
  // stops. Without it, closing the overlay from elsewhere would play the sound and step back a
  // second time.
  quiet_ = true;
  view->InfoToggle->SetIsOn(false);
  quiet_ = false;
}

void MainMenuController::Play() {
  FrontEndNavigation* nav = fe();
  // A second tap while the game loads finds the state no longer settled.
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  nav->Back();
  ICloud::Save(SaveLoadManager::instance().GetEncryptedData(""));
  // Asks for the game-over advert before the game starts, so it has the time of play to load. It
  // is skipped when AdMob does not serve that location or an advert is already waiting.
  if (AdInterstitial* ads = AdInterstitial::instance();
      ads && ads->IsUsingNetwork(AdInterstitial::NETWORK::ADMOB, AdInterstitial::LOCATION::GameOver)) {
    if (Admob* admob = Admob::instance(); admob && !admob->InterstitialIsLoaded()) admob->RequestInterstitial();
  }
  Analytics::LogLevelStart(PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture),
                           PlayerPrefsManager::GetSafeString(prefkeys::kBallTexture));
  nav->LoadGame();
}

void MainMenuController::Prizes() {
  FrontEndNavigation* nav = fe();
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  nav->ShowPrizes();
}

void MainMenuController::RateGame() {
  FrontEndNavigation* nav = fe();
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  nav->ShowRateGame();
}

void MainMenuController::ToggleInfo() {
  FrontEndNavigation* nav = fe();
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  if (!nav || !view || !view->InfoToggle) return;
  if (quiet_ || !nav->IsMenuState()) return;
  SelectSound::Play();
  // The toggle has already changed when this runs, so IsOn gives the new state: on opens the
  // overlay, off goes back.
  if (view->InfoToggle->IsOn()) nav->ShowMainMenuInfoOverlay();
  else nav->OverlaysBack();
}

void MainMenuController::SetAudioToggle() {
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  if (view && view->AudioToggle) view->AudioToggle->SetIsOn(AudioSwitch::IsAudioEnabled());
}

void MainMenuController::ToggleAudio() {
  MainMenuViewPresenter* view = mainMenuViewPresenter.get();
  FrontEndNavigation* nav = fe();
  if (!view || !nav || !view->AudioToggle) return;
  const bool on = view->AudioToggle->IsOn();
  // The switch is applied whatever the menu state, and before the sound, which could not be heard
  // while audio was still off.
  AudioSwitch::EnableAudio(on);
  // The sound confirms that audio is back; switching it off is silent.
  if (on && nav->IsMenuState()) SelectSound::Play();
}

void MainMenuController::Social() {
  FrontEndNavigation* nav = fe();
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  GooglePlay::ShowWindow();
}

}  // namespace rolvex

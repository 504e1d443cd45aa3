/*
 * Fills the game-over panel and answers its buttons. LoadAssets creates the panel and subscribes
 * to its buttons and to the ad rewards, and UnloadAssets undoes both. Each loaded game scene
 * brings a ball manager to follow; its GameOver event runs OnGameOver, which writes the scores and
 * reports the finished game. The subscription ids kept in the fields tie each Add to its later
 * Remove, so the two sides must change together.
 */
#include "ui/screens/game_over_controller.h"

#include "ads/ad_interstitial.h"
#include "engine/game_object.h"
#include "engine/ui/number_format.h"
#include "gameplay/ball_manager.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/google_play.h"
#include "services/native_handler.h"
#include "state/edition.h"
#include "ui/presenters/panel_loading.h"
#include "state/select_sound.h"
#include "ui/screens/game_navigation.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

namespace {
// A label that the panel lacks is skipped, so the other lines are still filled.
void SetText(const engine::Ref<LabelViewPresenter>& label, const std::string& text) {
  if (LabelViewPresenter* l = label.get()) l->SetText(text);
}
}  // namespace

void GameOverController::Awake() {
  GameController::Awake();
  _instance = engine::Ref<GameOverController>(this);
}

void GameOverController::OnDestroy() {
  UnloadAssets();
  // Clears the shared reference only if it still points here, so destroying an old controller
  // after a new one has woken leaves the new one registered.
  if (_instance.get() == this) _instance.reset();
}

engine::Routine GameOverController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_GameOver"), gameObject(), false, gameOverViewPresenter);
  GameOverViewPresenter* view = gameOverViewPresenter.get();
  // The panel can be missing even after the load has been awaited; nothing is subscribed then, and
  // the ids stay 0.
  if (!view) co_return;
  // The id is taken by reference so that it lands in the controller's field, where UnloadAssets
  // finds it. The handler is copied into the stored lambda because the argument ends with this
  // call.
  auto onClick = [](ButtonViewPresenter* button, std::uint64_t& id, auto handler) {
    if (button) id = button->Clicked.Add([handler](ViewPresenter*, const engine::EventArgs&) { handler(); });
  };
  onClick(view->FreeTicketsButton.get(), freeTicketsId, [this] { FreeTickets(); });
  onClick(view->MainMenuButton.get(), mainMenuId, [this] { MainMenu(); });
  onClick(view->RestartButton.get(), restartId, [this] { Restart(); });
  onClick(view->FacebookButton.get(), facebookId, [this] { Facebook(); });
  onClick(view->GooglePlayButton.get(), googlePlayId, [this] { GooglePlayHandler(); });
  if (AdInterstitial* mediation = AdInterstitial::instance()) {
    // Keeps the very object subscribed to, so that the removal in UnloadAssets goes to it and not
    // to whatever instance() returns by then.
    ads = engine::Ref<AdInterstitial>(mediation);
    videoRewardedId = mediation->VideoRewarded.Add([this](const engine::EventArgs&) { SetNumTotalTickets(); });
  }
}

void GameOverController::UnloadAssets() {
  // The button handlers capture this controller, so they are removed before the reference to the
  // panel is dropped; after the reset below the buttons could no longer be reached from here.
  if (GameOverViewPresenter* view = gameOverViewPresenter.get()) {
    if (auto* b = view->FreeTicketsButton.get()) b->Clicked.Remove(freeTicketsId);
    if (auto* b = view->MainMenuButton.get()) b->Clicked.Remove(mainMenuId);
    if (auto* b = view->RestartButton.get()) b->Clicked.Remove(restartId);
    if (auto* b = view->FacebookButton.get()) b->Clicked.Remove(facebookId);
    if (auto* b = view->GooglePlayButton.get()) b->Clicked.Remove(googlePlayId);
  }
  freeTicketsId = mainMenuId = restartId = facebookId = googlePlayId = 0;
  gameOverViewPresenter.reset();
  if (AdInterstitial* mediation = ads.get()) mediation->VideoRewarded.Remove(videoRewardedId);
  ads.reset();
  videoRewardedId = 0;
  StopFollowingGame();
}

void GameOverController::StopFollowingGame() {
  if (BallManager* balls = ballManager.get()) balls->GameOver.Remove(gameOverId);
  ballManager.reset();
  gameOverId = 0;
}

void GameOverController::OnMainGameLoaded() {
  // The old subscription goes first, because the Add below overwrites gameOverId and the earlier
  // handler could then not be removed. If the new scene has no ball manager, the controller simply
  // follows none.
  StopFollowingGame();
  if (BallManager* balls = engine::FindComponent<BallManager>("BallManager")) {
    ballManager = engine::Ref<BallManager>(balls);
    gameOverId = balls->GameOver.Add([this](const engine::EventArgs&) { OnGameOver(); });
  }
}

void GameOverController::OnGameOver() {
  if (GameOverViewPresenter* view = gameOverViewPresenter.get()) {
    SetText(view->ScoreDataText, engine::ui::FormatN0(ScoreManager::GetScore()));
    SetText(view->HighScoreDataText, engine::ui::FormatN0(ScoreManager::GetHighScore()));
    // The plus sign marks what this game added: 5 tickets read "+5", while the total is written
    // without a sign.
    SetText(view->TicketsDataText, "+" + engine::ui::FormatN0(ScoreManager::GetFinalGameTickets()));
  }
  SetNumTotalTickets();
  // The edition code stands between the platform tag and the screen name, so the classic edition
  // on Android reports "[Android] RXB - GameOverScreen".
  const std::string edition = Edition::isClassic ? "RXB" : "RXAE";
  if (platform::Platform::IsAndroid()) Analytics::TrackScreen("[Android] " + edition + " - GameOverScreen");
  if (platform::Platform::IsIPhone()) Analytics::TrackScreen("[iOS] " + edition + " - GameOverScreen");
  Analytics::LogEvent("Game", "Complete", "", 0);
  Analytics::LogScore(ScoreManager::GetScore());
  Analytics::LogLevelEnd();
}

void GameOverController::HandleMultiplier() {
  if (GameOverViewPresenter* view = gameOverViewPresenter.get()) {
    // Has to run after the panel's Show(true), which turns on every button, this one included;
    // called before it, the choice would be overwritten.
    if (ButtonViewPresenter* video = view->FreeTicketsButton.get()) video->Show(Edition::GetAdsEnabled());
  }
}

// Kept apart from OnGameOver because a rewarded video changes the total while the screen may be
// open; the VideoRewarded handler then rewrites this one line.
void GameOverController::SetNumTotalTickets() {
  if (GameOverViewPresenter* view = gameOverViewPresenter.get())
    SetText(view->TotalTicketsDataText, engine::ui::FormatN0(ScoreManager::GetTickets()));
}

void GameOverController::FreeTickets() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  // The amount is read here only for the analytics report. No tickets are added in this method,
  // and the total on the panel is written again when VideoRewarded fires.
  const int amount =
      platform::Platform::prefs().GetInt(prefkeys::kFreeTicketsVideoReward, prefkeys::kFreeTicketsVideoRewardDefault);
  Analytics::LogEvent("Incentivized_Ads", "Click", "", 0);
  Analytics::LogAdReward("GameOver", "Tickets", "Fixed ticket reward", amount);
  if (AdInterstitial* mediation = AdInterstitial::instance())
    mediation->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
}

void GameOverController::Facebook() {
  if (!AcceptsTap()) return;
  // The native bridge plays the select sound as it opens the page.
  if (NativeHandler* bridge = NativeHandler::instance()) {
    bridge->FacebookVisitFanpage();
  } else {
    SelectSound::Play();
  }
}

void GameOverController::GooglePlayHandler() {
  if (!AcceptsTap()) return;
  Analytics::SetUserProperty(Analytics::DIMENSION::GAMECENTER_CLICKER, "True");
  SelectSound::Play();
  GooglePlay::ShowWindow();
}

}  // namespace rolvex

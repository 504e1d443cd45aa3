/*
 * Coordinates the menus shown during a game on one stack whose bottom entry is the HUD, pushed at
 * the end of LoadAssets. HUD events, the back key and the end of a game lead to the Show methods
 * and GameOver, which go through OpenMenu: it sets the game state, freezes game time and pushes
 * the panel. Back undoes those three steps. The rate prompt is the exception, as it is laid over
 * an already frozen screen and changes neither state nor time. After each change of the stack by a
 * menu, the currency bar is shown or hidden to match the view on top.
 */
#include "flow/game_assets.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "flow/side_by_side.h"
#include "state/select_sound.h"
#include "gameplay/hud_controller.h"
#include "gameplay/hud_view_presenter.h"
#include "gameplay/score_manager.h"
#include "ui/screens/currency_bar.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/game_over_controller.h"
#include "ui/screens/gp_controller.h"
#include "ui/screens/paused_controller.h"
#include "ui/screens/rate_game_game_controller.h"

namespace rolvex {

GameAssets* GameAssets::Find() {
  engine::GameObject* object = engine::GameObject::Find("GameAssets");
  return object ? object->GetComponent<GameAssets>() : nullptr;
}

void GameAssets::Awake() {
  _hudController = engine::Ref<HudController>(gameObject().GetComponentInChildren<HudController>(true));
  _pausedController = engine::Ref<PausedController>(gameObject().GetComponentInChildren<PausedController>(true));
  _gpController = engine::Ref<GPController>(gameObject().GetComponentInChildren<GPController>(true));
  _gameOverController = engine::Ref<GameOverController>(gameObject().GetComponentInChildren<GameOverController>(true));
  _rateGameController =
      engine::Ref<RateGameGameController>(gameObject().GetComponentInChildren<RateGameGameController>(true));
  _currencyBarController =
      engine::Ref<CurrencyBarController>(gameObject().GetComponentInChildren<CurrencyBarController>(true));
  // The handlers capture this object, so their ids are kept and OnDestroy removes them; a handler
  // left behind would be called on a destroyed hub.
  if (HudController* hud = _hudController.get()) {
    pauseRequestedId = hud->PauseRequested.Add([this](const engine::EventArgs&) { ShowPauseMenu(); });
    gamesPlayedRequestedId = hud->GamesPlayedRequested.Add([this](const engine::EventArgs&) { ShowGPMenu(); });
  }
  if (LoadManager* loader = LoadManager::instance()) {
    // The loader is remembered so that OnDestroy unsubscribes from the very loader used here,
    // without asking for the current instance again.
    loadManager = engine::Ref<LoadManager>(loader);
    mainGameLoadedId = loader->MainGameLoaded.Add([this](const engine::EventArgs&) { OnMainGameLoaded(); });
  }
}

void GameAssets::OnDestroy() {
  if (HudController* hud = _hudController.get()) {
    hud->PauseRequested.Remove(pauseRequestedId);
    hud->GamesPlayedRequested.Remove(gamesPlayedRequestedId);
  }
  if (LoadManager* loader = loadManager.get()) loader->MainGameLoaded.Remove(mainGameLoadedId);
}

void GameAssets::OnMainGameLoaded() {
  // In the order the screens subscribed to the loader: the HUD, the games-played screen, then the
  // two screens that lead out of a game.
  if (HudController* hud = _hudController.get()) hud->OnMainGameLoaded();
  if (GPController* gp = _gpController.get()) gp->OnMainGameLoaded();
  if (PausedController* paused = _pausedController.get()) paused->OnMainGameLoaded();
  if (GameOverController* over = _gameOverController.get()) over->OnMainGameLoaded();
}

engine::Routine GameAssets::LoadAssets() {
  SideBySide screens;
  screens.Start(_gpController.get());
  screens.Start(_hudController.get());
  screens.Start(_pausedController.get());
  screens.Start(_gameOverController.get());
  screens.Start(_rateGameController.get());
  co_await screens.AllEnded();
  // The bar comes last, as in the menu scene; it stays hidden until a menu shows it.
  if (CurrencyBarController* bar = _currencyBarController.get()) co_await bar->LoadAssets();
  // No menu is on the stack at this point, so nothing matches and the bar is told to hide after
  // its own loading.
  ShowCurrencyBarWhereDue();
  HudController* hud = _hudController.get();
  if (ViewPresenter* view = hud ? hud->GetViewPresenter() : nullptr) {
    // The HUD's panel is asked for only after loading has ended. It has to be the first view
    // pushed: OpenMenu refuses to work on an empty stack, and Back returns to what lies beneath a
    // menu.
    _menuController.NextView(view);
  } else {
    spdlog::error("The in-game hub has no HUD panel: the menus cannot open");
  }
}

void GameAssets::UnloadAssets() {
  if (GameOverController* over = _gameOverController.get()) over->UnloadAssets();
  if (RateGameGameController* rate = _rateGameController.get()) rate->UnloadAssets();
  if (GPController* gp = _gpController.get()) gp->UnloadAssets();
  if (HudController* hud = _hudController.get()) hud->UnloadAssets();
  if (PausedController* paused = _pausedController.get()) paused->UnloadAssets();
  if (CurrencyBarController* bar = _currencyBarController.get()) bar->UnloadAssets();
}

// The checks come before any change, so a refusal leaves state, time scale and stack as they were
// and callers can choose another way on. A true result also means the panel's controller exists,
// since callers pass null without one.
bool GameAssets::OpenMenu(GAME_STATE state, ViewPresenter* panel, const char* menu) {
  // A menu opens over the HUD only; without its panel it does not open at all.
  if (!panel || !_menuController.GetCurrentView()) {
    spdlog::warn("The {} cannot open: {}", menu, panel ? "the HUD is not up" : "its panel did not load");
    return false;
  }
  GameStateManager::SetGameState(state);
  engine::Time::SetTimeScale(0.0f);
  _menuController.NextView(panel);
  ShowCurrencyBarWhereDue();
  return true;
}

void GameAssets::ShowPauseMenu() {
  PausedController* paused = _pausedController.get();
  OpenMenu(GAME_STATE::PAUSE, paused ? paused->GetViewPresenter() : nullptr, "pause menu");
}

// The games-played menu and the reward view share one panel. The state passed to OpenMenu tells
// them apart later, in OnBackKey, and the call on the controller afterwards selects which of the
// two is shown.
void GameAssets::ShowGPMenu() {
  GPController* gp = _gpController.get();
  if (OpenMenu(GAME_STATE::GP_MENU, gp ? gp->GetViewPresenter() : nullptr, "games-played menu")) gp->ShowGPMenu();
}

void GameAssets::ShowRewardMenu() {
  GPController* gp = _gpController.get();
  if (OpenMenu(GAME_STATE::GAME_OVER_REWARD, gp ? gp->GetViewPresenter() : nullptr, "reward view")) {
    gp->ShowRewardMenu();
    return;
  }
  // The reward is credited already; the game-over screen still comes.
  GameOver();
}

void GameAssets::GameOver() {
  GameOverController* over = _gameOverController.get();
  if (OpenMenu(GAME_STATE::GAME_OVER, over ? over->GetViewPresenter() : nullptr, "game-over screen")) {
    // The game-over screen is already on the stack here, so a due rate prompt lands on top of it,
    // and closing the prompt uncovers it again.
    over->HandleMultiplier();
    if (RateGameGameController* rate = _rateGameController.get(); rate && rate->IsDue(ScoreManager::myGamesPlayed))
      ShowRateGame();
    return;
  }
  // A finished game with nothing to show would leave the player stuck: the next game starts.
  GameStateManager::SetGameState(GAME_STATE::GAME_OVER);
  // OpenMenu changed nothing when it refused, so the state had to be set separately before the
  // reload is requested.
  ReloadGame();
}

// Meant for leaving a menu that lies directly on the HUD, because it resumes the game whatever is
// uncovered. Closing the rate prompt this way would set game time running under the game-over
// screen, so CloseRateGame pops the stack itself.
void GameAssets::Back() {
  GameStateManager::SetGameState(GAME_STATE::GAME);
  engine::Time::SetTimeScale(1.0f);
  _menuController.PreviousView();
  ShowCurrencyBarWhereDue();
}

void GameAssets::ShowRateGame() {
  RateGameGameController* rate = _rateGameController.get();
  ViewPresenter* view = rate ? rate->GetViewPresenter() : nullptr;
  if (!view) {
    spdlog::warn("The rate prompt cannot open: its panel did not load");
    return;
  }
  spdlog::info("The rate prompt opens after {} games played", ScoreManager::myGamesPlayed);
  _menuController.NextView(view);
  ShowCurrencyBarWhereDue();
}

void GameAssets::CloseRateGame() {
  RateGameGameController* rate = _rateGameController.get();
  // The prompt must be the view on top. A second close request would otherwise pop the game-over
  // screen beneath it.
  if (!rate || !IsCurrentView(rate->GetViewPresenter())) return;
  _menuController.PreviousView();
  ShowCurrencyBarWhereDue();
}

void GameAssets::ShowCurrencyBarWhereDue() {
  CurrencyBarController* bar = _currencyBarController.get();
  CurrencyBarViewPresenter* view = bar ? bar->GetViewPresenter() : nullptr;
  if (!view) return;
  const ViewPresenter* current = _menuController.GetCurrentView();
  bool due = false;
  PausedController* paused = _pausedController.get();
  GPController* gp = _gpController.get();
  RateGameGameController* rate = _rateGameController.get();
  const ViewPresenter* menus[] = {paused ? paused->GetViewPresenter() : nullptr,
                                  gp ? gp->GetViewPresenter() : nullptr, rate ? rate->GetViewPresenter() : nullptr};
  // With the pause panel on top its entry equals the current view and the bar is due; after Back
  // the HUD is on top, no entry matches and the bar is hidden. The game-over screen is not listed,
  // so the bar is hidden there too. The null check keeps a panel that did not load from matching
  // an empty stack.
  for (const ViewPresenter* menu : menus) due = due || (menu && menu == current);
  // The total may have grown since the bar last showed (the end of a game credits it).
  if (due) bar->SetNumTickets(ScoreManager::myTotalTickets);
  view->Show(due);
}

void GameAssets::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

// The view on top decides: the HUD opens the pause menu, and the pause and games-played menus
// return to the game. The game-over screen and the rate prompt have no branch, so the key does
// nothing for them here.
void GameAssets::OnBackKey() {
  // A scene change in progress, or a dialog that takes the key, leaves the menus alone.
  if (IsLoading()) return;
  if (DialogController* dialogs = DialogController::Find(); dialogs && dialogs->TakesBackKey()) return;
  ViewPresenter* current = _menuController.GetCurrentView();
  if (!current) return;
  HudController* hud = _hudController.get();
  PausedController* paused = _pausedController.get();
  GPController* gp = _gpController.get();
  if (hud && current == hud->GetViewPresenter()) {
    ShowPauseMenu();
  } else if (paused && current == paused->GetViewPresenter()) {
    Back();
  } else if (gp && current == gp->GetViewPresenter()) {
    // The reward view belongs to a finished game: back leads on to its game-over screen, as its
    // button does, instead of back into a game without balls.
    if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER_REWARD) {
      SelectSound::Play();
      // Back has to run first, to take the reward view off the stack; otherwise it would remain
      // beneath the game-over screen. It sets the game running, but GameOver follows in the same
      // call and freezes it again when its screen opens.
      Back();
      GameOver();
    } else {
      Back();
    }
  }
}

// A null view is not current even when the stack is empty, so callers can pass a panel that may
// not have loaded.
bool GameAssets::IsCurrentView(const ViewPresenter* view) const {
  return view && _menuController.GetCurrentView() == view;
}

bool GameAssets::IsLoading() const {
  LoadManager* loader = LoadManager::instance();
  return loader && loader->isLoading;
}

void GameAssets::SaveGameData() {
  if (GameFlow* flow = GameFlow::instance()) flow->SaveGameData();
}

void GameAssets::LoadFrontEnd(GAME_STATE request) {
  if (LoadManager* loader = LoadManager::instance()) loader->LoadFE(request);
}

void GameAssets::ReloadGame() {
  if (LoadManager* loader = LoadManager::instance()) loader->ReloadGame2();
}

}  // namespace rolvex

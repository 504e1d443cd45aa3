/*
 * Runs the menu scene's navigation on two separate stacks, one for full screens and one for the
 * overlays above them. Awake collects the controllers, LoadAssets brings in their panels, and the
 * Show methods then push a controller's panel, so a request that finds no panel is logged and
 * leaves the stacks as they were. The currency bar belongs to neither stack and is switched on
 * again after a screen change. Update hands the Escape key to OnBackKey, which serves an open
 * overlay first and then picks the action by the current screen. Both stacks refer to views of the
 * scene, so they are emptied when it is unloaded or destroyed.
 */
#include "flow/fe.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "flow/game_flow.h"
#include "state/game_state_manager.h"
#include "state/select_sound.h"
#include "flow/load_manager.h"
#include "flow/side_by_side.h"
#include "gameplay/score_manager.h"
#include "gameplay/main_game.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/google_play_review.h"
#include "services/native_utilities.h"
#include "ui/screens/are_you_sure_overlay_controller.h"
#include "ui/screens/currency_bar.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/info_overlay_controller.h"
#include "ui/screens/main_menu_controller.h"
#include "ui/screens/prizes_controller.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/prizes_items_view_presenter.h"
#include "ui/screens/prizes_overlay_controller.h"
#include "ui/screens/rate_game_controller.h"

namespace rolvex {

namespace {
template <class T>
engine::Ref<T> Below(engine::GameObject& root) {
  return engine::Ref<T>(root.GetComponentInChildren<T>(true));
}
}  // namespace

FE* FE::Find() { return engine::FindComponent<FE>("FE"); }

void FE::Awake() {
  engine::GameObject& root = gameObject();
  _infoOverlayController = Below<InfoOverlayController>(root);
  _mainMenuController = Below<MainMenuController>(root);
  _rateGameController = Below<RateGameController>(root);
  _areYouSureOverlayController = Below<AreYouSureOverlayController>(root);
  _prizesController = Below<PrizesController>(root);
  _prizesOverlayController = Below<PrizesOverlayController>(root);
  // The three lists are looked up by their concrete types, which tells them apart, but kept as
  // references to the shared base, so that ShowPrizesList and the icon helpers can treat them
  // alike. Below would give a reference to the concrete type, so the conversion is spelled out.
  _prizesBallsController = engine::Ref<PrizesItemsController>(root.GetComponentInChildren<PrizesBallsController>(true));
  _prizesTablesController = engine::Ref<PrizesItemsController>(root.GetComponentInChildren<PrizesTablesController>(true));
  _prizesPrizesController = engine::Ref<PrizesItemsController>(root.GetComponentInChildren<PrizesPrizesController>(true));
  _currencyBarController = Below<CurrencyBarController>(root);
  // The review service is found by object name and not below this object. It may be absent;
  // RequestReviewWhenDue checks for that.
  if (auto* review = engine::FindComponent<GooglePlayReview>("GooglePlayReview"))
    _googlePlayReview = engine::Ref<GooglePlayReview>(review);
  // Opens the confirmation with an action that only logs: its look can be checked (screenshots)
  // without a redemption at hand.
  RegisterMessage("PreviewAreYouSureOverlay", [this](const std::string&) {
    ShowAreYouSureOverlay([] { spdlog::info("Front end: the preview confirmation was confirmed"); });
  });
}

void FE::OnDestroy() {
  // The overlays and screens go with the scene; nothing may point at them afterwards.
  _feController = UIController();
  _overlayController = UIController();
}

// Each key is written only while it is absent, so a choice the player has already made survives
// later visits to the menu. The inner block ends the defaults guard before the review request,
// which records its game count outside that guard.
void FE::Start() {
  auto& prefs = platform::Platform::prefs();
  {
    const platform::WritingDefaults defaults(prefs);
    if (!prefs.HasKey(prefkeys::kTableTexture))
      PlayerPrefsManager::SetSafeString(prefkeys::kTableTexture, MainGame::StandardTableKey());
    if (!prefs.HasKey(prefkeys::kBallTexture)) PlayerPrefsManager::SetSafeString(prefkeys::kBallTexture, MainGame::kStandardBallKey);
  }
  RequestReviewWhenDue();
}

// Worked example with the interval of 100 written here: at 99 games and no earlier request, 99 <
// 100 + 0 returns; at 100 the request goes out and 100 is stored, so the next one is due at 200.
// With an interval of 0 and 100 stored, the second test still holds it back at 100 games and lets
// it through at 101.
void FE::RequestReviewWhenDue() {
  auto& prefs = platform::Platform::prefs();
  if (!prefs.HasKey(prefkeys::kInAppRateGameMinGames)) {
    const platform::WritingDefaults defaults(prefs);
    prefs.SetInt(prefkeys::kInAppRateGameMinGames, 100);
  }
  const int interval = prefs.GetInt(prefkeys::kInAppRateGameMinGames, 0);
  const int last = prefs.GetInt(prefkeys::kInAppRateGameLast, 0);
  const int games = ScoreManager::myGamesPlayed;
  // At least one new game since the last request, so an interval configured as 0 cannot ask at
  // every visit of the menu.
  if (games < interval + last || games <= last) return;
  spdlog::info("In-app review requested at {} games played", games);
  if (GooglePlayReview* review = _googlePlayReview.get()) review->InAppReview();
  // Written whatever the request's fate: the next one waits a full interval.
  prefs.SetInt(prefkeys::kInAppRateGameLast, games);
}

// The screens load side by side, and the routine goes on only when all of them have ended, which
// is what lets the bar come after them. The info and confirmation overlays are not loaded here.
engine::Routine FE::LoadAssets() {
  SideBySide screens;
  screens.Start(_mainMenuController.get());
  screens.Start(_prizesBallsController.get());
  screens.Start(_prizesPrizesController.get());
  screens.Start(_prizesTablesController.get());
  screens.Start(_prizesController.get());
  screens.Start(_prizesOverlayController.get());
  screens.Start(_rateGameController.get());
  co_await screens.AllEnded();
  // The bar comes last, over the screens.
  if (CurrencyBarController* c = _currencyBarController.get()) co_await c->LoadAssets();
}

void FE::UnloadAssets() {
  if (CurrencyBarController* c = _currencyBarController.get()) c->UnloadAssets();
  if (RateGameController* c = _rateGameController.get()) c->UnloadAssets();
  if (PrizesController* c = _prizesController.get()) c->UnloadAssets();
  if (PrizesItemsController* c = _prizesTablesController.get()) c->UnloadAssets();
  if (PrizesItemsController* c = _prizesPrizesController.get()) c->UnloadAssets();
  if (PrizesItemsController* c = _prizesBallsController.get()) c->UnloadAssets();
  if (PrizesOverlayController* c = _prizesOverlayController.get()) c->UnloadAssets();
  if (MainMenuController* c = _mainMenuController.get()) c->UnloadAssets();
  // The stacks are replaced by empty ones before the UI objects are destroyed, so neither still
  // refers to a view that is going away. This object goes last, because the "UI" child is looked
  // up through its transform.
  _feController = UIController();
  _overlayController = UIController();
  if (engine::Transform* ui = transform().Find("UI")) engine::Destroy(&ui->gameObject());
  engine::Destroy(&gameObject());
}

// Callers pass null both for a missing controller and for a missing panel. A true result therefore
// also proves that the controller exists, which is why they use it afterwards without another
// check.
bool FE::PushScreen(ViewPresenter* view, const char* what) {
  if (!view) {
    spdlog::error("Front end: the {} has no panel, so it is not shown", what);
    return false;
  }
  _feController.NextView(view);
  return true;
}

void FE::ShowMainMenu() {
  MainMenuController* menu = _mainMenuController.get();
  if (!PushScreen(menu ? menu->GetViewPresenter() : nullptr, "main menu")) return;
  menu->Setup();
  ShowCurrencyBar();
}

void FE::MainMenuSetup() {
  if (MainMenuController* menu = _mainMenuController.get()) menu->Setup();
}

void FE::ShowPrizes() {
  PrizesController* prizes = _prizesController.get();
  // The ticket count is set before the push, so the room does not appear with an older total.
  if (prizes) prizes->SetNumTickets(ScoreManager::myTotalTickets);
  if (!PushScreen(prizes ? prizes->GetViewPresenter() : nullptr, "prize room")) return;
  ShowCurrencyBar();
}

void FE::ShowRateGame() {
  RateGameController* rate = _rateGameController.get();
  if (!PushScreen(rate ? rate->GetViewPresenter() : nullptr, "rate prompt")) return;
  ShowCurrencyBar();
}

void FE::ShowCurrencyBar() {
  if (CurrencyBarController* bar = _currencyBarController.get())
    if (CurrencyBarViewPresenter* view = bar->GetViewPresenter()) view->Show(true);
}

void FE::ShowMainMenuInfoOverlay() {
  InfoOverlayController* info = _infoOverlayController.get();
  if (ViewPresenter* view = info ? info->GetViewPresenter() : nullptr) _overlayController.NextView(view);
  else spdlog::error("Front end: the info overlay is missing from the scene");
}

// The handler is attached only once the overlay's panel is known to exist. Without a panel it is
// dropped uncalled, so the action that needed confirming does not happen.
void FE::ShowAreYouSureOverlay(std::function<void()> confirmHandler) {
  AreYouSureOverlayController* sure = _areYouSureOverlayController.get();
  ViewPresenter* view = sure ? sure->GetViewPresenter() : nullptr;
  if (!view) {
    spdlog::error("Front end: the confirmation overlay is missing from the scene; nothing is confirmed");
    return;
  }
  _overlayController.NextView(view);
  sure->AddYesButtonHandler(std::move(confirmHandler));
}

void FE::OverlaysBack() {
  _overlayController.PreviousView();
  MainMenuController* menu = _mainMenuController.get();
  // The menu is told only when the last overlay has gone and the main menu is the screen beneath.
  // Closing one of two stacked overlays, or an overlay over the prize room, does not notify it.
  if (menu && !_overlayController.GetCurrentView() && _feController.GetCurrentView() == menu->GetViewPresenter())
    menu->InfoOverlayClosed();
}

void FE::Back() {
  _feController.PreviousView();
  MainMenuController* menu = _mainMenuController.get();
  // The pop may have uncovered the main menu, whose contents can have changed in the meantime, so
  // it is set up again. The test looks at the panel's visibility after the pop.
  if (menu && menu->GetViewPresenter() && menu->GetViewPresenter()->IsVisible()) menu->Setup();
  ShowCurrencyBar();
}

void FE::LoadPrizesBalls() { StartRoutine(LoadManager::instance()->LoadPrizesBalls()); }
void FE::LoadPrizesTables() { StartRoutine(LoadManager::instance()->LoadPrizesTables()); }
void FE::LoadPrizesPrizes() { StartRoutine(LoadManager::instance()->LoadPrizesPrizes()); }
namespace {
// The reference is taken by value because this is a coroutine: the copy lives in its frame and
// stays valid across suspension. A missing list gives a routine that ends without loading
// anything.
engine::Routine LoadIcons(engine::Ref<PrizesItemsController> list) {
  if (PrizesItemsController* l = list.get()) co_await l->LoadIconAssets();
}
void UnloadIcons(const engine::Ref<PrizesItemsController>& list) {
  if (PrizesItemsController* l = list.get()) l->UnloadIconAssets();
}
}  // namespace

engine::Routine FE::LoadBallsIcons() { return LoadIcons(_prizesBallsController); }
engine::Routine FE::LoadTablesIcons() { return LoadIcons(_prizesTablesController); }
engine::Routine FE::LoadPrizesIcons() { return LoadIcons(_prizesPrizesController); }
void FE::UnloadBallsIcons() { UnloadIcons(_prizesBallsController); }
void FE::UnloadTablesIcons() { UnloadIcons(_prizesTablesController); }
void FE::UnloadPrizesIcons() { UnloadIcons(_prizesPrizesController); }

// The cells are shown only after the panel has been pushed. If the push is refused, the list is
// left untouched, and since it may then be null, the early return also guards the last call.
void FE::ShowPrizesList(PrizesItemsController* list, const char* what) {
  if (!PushScreen(list ? list->GetViewPresenter() : nullptr, what)) return;
  ShowCurrencyBar();
  list->ShowListCells(true, true);
}
void FE::ShowPrizesBalls() { ShowPrizesList(_prizesBallsController.get(), "ball list"); }
void FE::ShowPrizesTables() { ShowPrizesList(_prizesTablesController.get(), "table list"); }
void FE::ShowPrizesPrizes() { ShowPrizesList(_prizesPrizesController.get(), "prize list"); }

void FE::ShowPrizesOverlay(std::shared_ptr<engine::Texture> sprite, glm::vec4 color) {
  PrizesOverlayController* overlay = _prizesOverlayController.get();
  ViewPresenter* view = overlay ? overlay->GetViewPresenter() : nullptr;
  if (!view) {
    spdlog::error("Front end: the prize close-up has no panel, so it is not shown");
    return;
  }
  // The picture and its colour go in before the push, so the close-up does not open with the
  // previous prize. The sprite is moved, so it must not be used here afterwards.
  overlay->SetSpriteImage(std::move(sprite), color);
  _overlayController.NextView(view);
}

// With no game flow the answer is false, the same as for a failed save, so a caller that depends
// on the save can hold back in both cases.
bool FE::SaveGameData() {
  GameFlow* flow = GameFlow::instance();
  return flow && flow->SaveGameData();
}

void FE::LoadGameData() {
  if (GameFlow* flow = GameFlow::instance()) flow->LoadGameData();
}


void FE::LoadGame() {
  if (LoadManager* loader = LoadManager::instance()) loader->LoadGame();
}

// Both conditions are needed: the state can already say menu while the loader is still busy. A
// missing loader counts as not loading.
bool FE::IsMenuState() const {
  const LoadManager* loader = LoadManager::instance();
  return GameStateManager::GetGameState() == GAME_STATE::FE && !(loader && loader->isLoading);
}

void FE::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void FE::OnBackKey() {
  // A scene change in progress, or a dialog that takes the key, leaves the screens alone.
  if (!IsMenuState()) return;
  if (DialogController* dialogs = DialogController::Find(); dialogs && dialogs->TakesBackKey()) return;
  // An overlay covers the screen, so it takes the key first. One press closes one overlay and the
  // screen beneath stays as it is.
  if (_overlayController.GetCurrentView()) {
    SelectSound::Play();
    OverlaysBack();
    return;
  }
  ViewPresenter* current = _feController.GetCurrentView();
  MainMenuController* menu = _mainMenuController.get();
  // The main menu is where the back key leaves the game, so it asks the question and pops nothing;
  // the menu is still current if the player cancels.
  if (menu && current && current == menu->GetViewPresenter()) {
    NativeUtilities::ShowCustomDialog2Button(kQuitTitle, kQuitMessage, "GameEngine", "OK", "CloseApplication", "",
                                             "Cancel");
    return;
  }
  PrizesController* prizes = _prizesController.get();
  if (prizes && current && current == prizes->GetViewPresenter()) {
    prizes->Back();
    return;
  }
  // The prize room, its lists and the rate prompt have a Back of their own, which is called in
  // place of the plain pop below. The checks for null keep a list without a panel from matching an
  // empty stack.
  for (PrizesItemsController* list : {_prizesBallsController.get(), _prizesTablesController.get(), _prizesPrizesController.get()}) {
    if (list && current && current == list->GetViewPresenter()) {
      list->Back();
      return;
    }
  }
  RateGameController* rate = _rateGameController.get();
  if (rate && current && current == rate->GetViewPresenter()) {
    rate->Back();
    return;
  }
  // Reached when none of the screens above is current. The sound is played here because FE::Back
  // itself plays none.
  SelectSound::Play();
  Back();
}

}  // namespace rolvex

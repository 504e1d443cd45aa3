#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/presenters/ui_controller.h"
#include "ui/screens/front_end_navigation.h"
#include "ui/screens/prize_room_host.h"

namespace rolvex {

class AreYouSureOverlayController;
class CurrencyBarController;
class GooglePlayReview;
class InfoOverlayController;
class MainMenuController;
class PrizesController;
class PrizesItemsController;
class PrizesOverlayController;
class RateGameController;

// Controller of the menu scene "FE": loads its screens in a fixed order, keeps the two navigation
// stacks (screens, and the overlays above them), handles the back key, asks for the platform's
// review at games-played intervals and writes the first-run ball and table choice.
class FE : public engine::Component, public FrontEndNavigation, public PrizeRoomHost {
 public:
  // The menu scene's controller, when the scene is loaded.
  static FE* Find();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  void ShowMainMenu();

  // Navigation, as the screens call it.
  void Back() override;
  void MainMenuSetup() override;
  void ShowPrizes() override;
  void ShowRateGame() override;
  void ShowCurrencyBar() override;
  void ShowMainMenuInfoOverlay() override;
  void ShowAreYouSureOverlay(std::function<void()> confirmHandler) override;
  void OverlaysBack() override;
  void LoadPrizesBalls() override;
  void LoadPrizesTables() override;
  void LoadPrizesPrizes() override;
  void LoadGame() override;
  // The prize room's close-up, and the save a redemption needs.
  void ShowPrizesOverlay(std::shared_ptr<engine::Texture> sprite, glm::vec4 color) override;
  bool SaveGameData() override;
  void LoadGameData() override;

  // The prize room's icon sets and lists, switched by the loader. The lists arrive with the prize
  // room's item screens; until then a list request shows nothing and says so in the log.
  engine::Routine LoadBallsIcons();
  engine::Routine LoadTablesIcons();
  engine::Routine LoadPrizesIcons();
  void UnloadBallsIcons();
  void UnloadTablesIcons();
  void UnloadPrizesIcons();
  void ShowPrizesBalls();
  void ShowPrizesTables();
  void ShowPrizesPrizes();

  bool IsMenuState() const override;

  // The quit question of the main menu's back key.
  static constexpr const char* kQuitTitle = "Quitting Game?";
  static constexpr const char* kQuitMessage = "Are you sure you want to quit?";

 private:
  void OnBackKey();
  void RequestReviewWhenDue();
  // Pushes a screen; a screen whose panel did not load is not pushed (and the reason is logged).
  bool PushScreen(ViewPresenter* view, const char* what);
  void ShowPrizesList(PrizesItemsController* list, const char* what);

  UIController _feController;
  UIController _overlayController;
  engine::Ref<InfoOverlayController> _infoOverlayController;
  engine::Ref<MainMenuController> _mainMenuController;
  engine::Ref<RateGameController> _rateGameController;
  engine::Ref<AreYouSureOverlayController> _areYouSureOverlayController;
  engine::Ref<PrizesController> _prizesController;
  engine::Ref<PrizesOverlayController> _prizesOverlayController;
  engine::Ref<PrizesItemsController> _prizesBallsController;
  engine::Ref<PrizesItemsController> _prizesTablesController;
  engine::Ref<PrizesItemsController> _prizesPrizesController;
  engine::Ref<CurrencyBarController> _currencyBarController;
  engine::Ref<GooglePlayReview> _googlePlayReview;
};

}  // namespace rolvex

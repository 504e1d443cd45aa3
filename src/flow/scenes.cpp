#include "flow/scenes.h"

#include <spdlog/spdlog.h>

#include "ads/ad_banner_controller.h"
#include "ads/ad_interstitial.h"
#include "ads/ad_interstitial_controller.h"
#include "ads/house_ad_presenters.h"
#include "ui/screens/prize_room_presenters.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/prizes_overlay_controller.h"
#include "ads/admob.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "flow/game_end_sequence.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "flow/music_player.h"
#include "gameplay/game_scene.h"
#include "gameplay/hud_controller.h"
#include "gameplay/hud_presenters.h"
#include "gameplay/score_manager.h"
#include "prizes/prizes_manager.h"
#include "services/native_handler.h"
#include "services/google_play_review.h"
#include "ui/presenters/panel_loading.h"
#include "ui/screens/game_over_controller.h"
#include "ui/screens/gp_controller.h"
#include "ui/screens/hub_presenters.h"
#include "ui/screens/loading_controller.h"
#include "ui/screens/paused_controller.h"
#include "ui/presenters/presenter_registry.h"
#include "ui/screens/are_you_sure_overlay_controller.h"
#include "ui/screens/currency_bar.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/info_overlay_controller.h"
#include "ui/screens/main_menu_controller.h"
#include "ui/screens/prizes_controller.h"
#include "ui/screens/rate_game_controller.h"
#include "ui/screens/rate_game_game_controller.h"
#include "ui/screens/screen_presenters.h"

namespace rolvex {

namespace {

std::shared_ptr<engine::AudioClip> Clip(const nlohmann::json& tuning, const char* key) {
  if (!tuning.is_object() || !tuning.contains(key) || !tuning[key].is_string()) return nullptr;
  const std::string path = tuning[key].get<std::string>();
  auto clip = engine::Resources::Load<engine::AudioClip>(path);
  if (!clip) spdlog::debug("Sound clip {} is not available", path);
  return clip;
}

// The overlay draws over every other canvas and catches all input while it shows.
void BuildLoadingOverlay(const nlohmann::json& tuning) {
  engine::GameObject* overlay = engine::GameObject::Create("LoadingController");
  overlay->AddComponent<engine::ui::RectTransform>();
  overlay->AddComponent<engine::ui::Canvas>()->sortingOrder = 1000;
  if (auto panel = engine::ui::LoadPanel("UI/Common/Panel_Loading")) panel->Instantiate(&overlay->transform());
  auto* controller = overlay->AddComponent<LoadingController>();
  if (tuning.is_object() && tuning.contains("loadingCycleTime") && tuning["loadingCycleTime"].is_number())
    controller->cycleTime = tuning["loadingCycleTime"].get<float>();
}

int IntOf(const nlohmann::json& tuning, const char* key, int fallback) {
  if (!tuning.is_object() || !tuning.contains(key) || !tuning[key].is_number_integer()) return fallback;
  return tuning[key].get<int>();
}

engine::GameObject* MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->AddComponent<engine::ui::RectTransform>();
  object->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return object;
}

// A panel built into a scene with it (not loaded later by a screen controller). Missing or broken,
// it is logged and the scene goes on without it.
void BuildPanelInto(const std::string& path, engine::GameObject& parent) {
  auto panel = engine::ui::LoadPanel(path);
  if (!panel || !panel->ok() || !panel->Instantiate(&parent.transform()))
    spdlog::error("Panel {} could not be built into its scene{}", path, panel ? ": " + panel->error() : std::string());
}

// The device's dialogs, drawn by the game over everything else.
void BuildDialogs() {
  engine::GameObject* dialogs = MakeCanvas("Dialogs", nullptr, DialogController::kSortingOrder);
  BuildPanelInto(CommonPanelPath("Panel_Dialog"), *dialogs);
  dialogs->AddComponent<DialogController>();
}

// An object with its own screen canvas, drawn at `sortingOrder` among the canvases.
engine::GameObject* CanvasOwner(const std::string& name, int sortingOrder) {
  engine::GameObject* owner = engine::GameObject::Create(name);
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", &owner->transform());
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return owner;
}

// The house banner draws over the screens and under the loading overlay; the house interstitial
// over the loading overlay (the start-up ad may come while it shows) and under the network's own
// full-screen ads.
void BuildHouseAds(const nlohmann::json& tuning) {
  auto* banner = CanvasOwner("AdBannerController", 900)->AddComponent<AdBannerController>();
  if (tuning.is_object() && tuning.contains("houseBannerCycleTime") && tuning["houseBannerCycleTime"].is_number())
    banner->cycleTime = tuning["houseBannerCycleTime"].get<float>();
  CanvasOwner("AdInterstitialController", 1100)->AddComponent<AdInterstitialController>();
}

void BuildStartScene(engine::Scene& scene) {
  using engine::GameObject;
  GameObject* gameEngine = GameObject::Create("GameEngine");
  gameEngine->AddComponent<engine::AudioSource>();
  GameFlow* flow = gameEngine->AddComponent<GameFlow>();
  flow->selectClip = Clip(scene.tuning(), "selectClip");
  gameEngine->AddComponent<LoadManager>();
  gameEngine->AddComponent<ScoreManager>();
  auto* music = GameObject::Create("Music")->AddComponent<MusicPlayer>();
  music->menuMusic = Clip(scene.tuning(), "menuMusicClip");
  music->gameMusic = Clip(scene.tuning(), "gameMusicClip");
  if (scene.tuning().is_object()) music->volume = scene.tuning().value("musicVolume", music->volume);

  GameObject::Create("NativeHandler")->AddComponent<NativeHandler>();
  BuildLoadingOverlay(scene.tuning());
  BuildDialogs();
  GameObject::Create("PrizesManager")->AddComponent<PrizesManager>();
  GameObject::Create("AdInterstitial")->AddComponent<AdInterstitial>()->ApplySceneData(scene.tuning());
  Admob::Create();
  BuildHouseAds(scene.tuning());
}

// The menu scene: the front end on "FE", its screen controllers on "UI", whose child "Canvas" takes
// the screens' panels and whose child "Overlays" (drawn above) holds the info and confirmation
// overlays, which are part of the scene. The scene wakes once it all exists, so the controllers
// and the front end find one another when they wake.
void BuildFEScene(engine::Scene& scene) {
  using engine::GameObject;
  const nlohmann::json& tuning = scene.tuning();
  GameObject* root = GameObject::Create("FE");
  GameObject* ui = GameObject::Create("UI", &root->transform());
  MakeCanvas("Canvas", &ui->transform(), IntOf(tuning, "screensSortingOrder", 10));
  GameObject* overlays = MakeCanvas("Overlays", &ui->transform(), IntOf(tuning, "overlaysSortingOrder", 20));
  const std::string overlayPanel =
      tuning.is_object() && tuning.contains("overlays") && tuning["overlays"].is_string()
          ? tuning["overlays"].get<std::string>()
          : std::string("Scene_FE_Overlays");
  BuildPanelInto(EditionPanelPath(overlayPanel), *overlays);
  ui->AddComponent<MainMenuController>();
  ui->AddComponent<PrizesBallsController>();
  ui->AddComponent<PrizesTablesController>();
  ui->AddComponent<PrizesPrizesController>();
  ui->AddComponent<PrizesController>();
  // The close-up draws with the overlays, into a full-size holder of its own there.
  engine::GameObject* closeUpHolder = GameObject::Create("Canvas", &overlays->transform());
  auto* holderRect = closeUpHolder->AddComponent<engine::ui::RectTransform>();
  holderRect->anchorMin = glm::vec2(0.0f);
  holderRect->anchorMax = glm::vec2(1.0f);
  holderRect->sizeDelta = glm::vec2(0.0f);
  overlays->AddComponent<PrizesOverlayController>();
  ui->AddComponent<RateGameFEController>();
  ui->AddComponent<CurrencyBarController>();
  ui->AddComponent<InfoOverlayController>();
  ui->AddComponent<AreYouSureOverlayController>();
  GameObject::Create("GooglePlayReview", &root->transform())->AddComponent<GooglePlayReview>();
  root->AddComponent<FE>();
}

// A screen controller's object under the hub, with the "Canvas" its panel goes under.

template <class Controller>
Controller* AddHubScreen(engine::GameObject& root, const char* name, int sortingOrder) {
  engine::GameObject* screen = engine::GameObject::Create(name, &root.transform());
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", &screen->transform());
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  return screen->AddComponent<Controller>();
}

std::string TextOf(const nlohmann::json& tuning, const char* key, const std::string& fallback) {
  if (!tuning.is_object() || !tuning.contains(key) || !tuning[key].is_string()) return fallback;
  return tuning[key].get<std::string>();
}

// The hub's screens: the HUD beneath the menus, the rate prompt over the game-over screen, and the
// ticket total over them all.
void BuildGameAssetsScene(engine::Scene& scene) {
  const nlohmann::json& tuning = scene.tuning();
  engine::GameObject* root = engine::GameObject::Create("GameAssets");
  root->AddComponent<GameAssets>();
  AddHubScreen<HudController>(*root, "HudController", 0);
  AddHubScreen<GPController>(*root, "GPController", 100);
  AddHubScreen<PausedController>(*root, "PausedController", 100);
  AddHubScreen<GameOverController>(*root, "GameOverController", 100);
  auto* rate = AddHubScreen<RateGameGameController>(*root, "RateGameGameController", 110);
  rate->promptEveryGames = IntOf(tuning, "ratePromptEveryGames", rate->promptEveryGames);
  auto* bar = AddHubScreen<CurrencyBarController>(*root, "CurrencyBarController", 120);
  bar->panelName = TextOf(tuning, "currencyBarPanel", bar->panelName);
}

}  // namespace

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterPresenters();
  RegisterScreenPresenters();
  RegisterHudPresenters();
  RegisterHubPresenters();
  RegisterHouseAdPresenters();
  RegisterPrizeRoomPresenters();
  scenes.Register(kStartScene, BuildStartScene);
  scenes.Register("FE", BuildFEScene);
  scenes.Register("GameAssets", BuildGameAssetsScene);
  scenes.Register("Game", [](engine::Scene& scene) {
    BuildGameScene(scene);
    // The end of a game belongs to the application flow; it follows the ball manager's events.
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
      if (root->name() == "BallManager") root->AddComponent<GameEndSequence>();
    }
  });
  RegisterGameTemplates();
}

}  // namespace rolvex

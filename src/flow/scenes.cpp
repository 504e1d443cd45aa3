#include "flow/scenes.h"

#include <spdlog/spdlog.h>

#include "ads/ad_banner_controller.h"
#include "ads/ad_interstitial.h"
#include "ads/ad_interstitial_controller.h"
#include "ads/house_ad_presenters.h"
#include "ui/screens/prize_room_presenters.h"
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
#include "ui/screens/game_over_controller.h"
#include "ui/screens/gp_controller.h"
#include "ui/screens/hub_presenters.h"
#include "ui/screens/loading_controller.h"
#include "ui/screens/paused_controller.h"
#include "ui/presenters/presenter_registry.h"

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
  GameObject::Create("PrizesManager")->AddComponent<PrizesManager>();
  GameObject::Create("AdInterstitial")->AddComponent<AdInterstitial>()->ApplySceneData(scene.tuning());
  Admob::Create();
  BuildHouseAds(scene.tuning());
}

void BuildFEScene(engine::Scene&) {
  engine::GameObject* root = engine::GameObject::Create("FE");
  engine::GameObject::Create("UI", &root->transform());
  root->AddComponent<FE>();
}

// A screen controller's object under the hub, with the "Canvas" its panel goes under.
template <class Controller>
void AddHubScreen(engine::GameObject& root, const char* name, int sortingOrder) {
  engine::GameObject* screen = engine::GameObject::Create(name, &root.transform());
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", &screen->transform());
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  screen->AddComponent<Controller>();
}

void BuildGameAssetsScene(engine::Scene&) {
  engine::GameObject* root = engine::GameObject::Create("GameAssets");
  root->AddComponent<GameAssets>();
  // The HUD draws beneath the in-game menus.
  AddHubScreen<HudController>(*root, "HudController", 0);
  AddHubScreen<GPController>(*root, "GPController", 100);
  AddHubScreen<PausedController>(*root, "PausedController", 100);
  AddHubScreen<GameOverController>(*root, "GameOverController", 100);
}

}  // namespace

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterPresenters();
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

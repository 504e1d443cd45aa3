#include "flow/scenes.h"

#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/game_scene.h"
#include "gameplay/score_manager.h"
#include "prizes/prizes_manager.h"
#include "services/native_handler.h"
#include "ui/loading_controller.h"

namespace rolvex {

namespace {

std::shared_ptr<engine::AudioClip> Clip(const nlohmann::json& tuning, const char* key) {
  if (!tuning.is_object() || !tuning.contains(key) || !tuning[key].is_string()) return nullptr;
  const std::string path = tuning[key].get<std::string>();
  auto clip = engine::Resources::Load<engine::AudioClip>(path);
  if (!clip) spdlog::debug("Sound clip {} is not available", path);
  return clip;
}

void BuildStartScene(engine::Scene& scene) {
  using engine::GameObject;
  GameObject* gameEngine = GameObject::Create("GameEngine");
  gameEngine->AddComponent<engine::AudioSource>();
  GameFlow* flow = gameEngine->AddComponent<GameFlow>();
  flow->selectClip = Clip(scene.tuning(), "selectClip");
  gameEngine->AddComponent<LoadManager>();
  gameEngine->AddComponent<ScoreManager>();

  GameObject::Create("NativeHandler")->AddComponent<NativeHandler>();
  GameObject::Create("LoadingController")->AddComponent<LoadingController>();
  GameObject::Create("PrizesManager")->AddComponent<PrizesManager>();
  GameObject::Create("AdInterstitial")->AddComponent<AdInterstitial>()->ApplySceneData(scene.tuning());
  Admob::Create();
}

void BuildFEScene(engine::Scene&) {
  engine::GameObject* root = engine::GameObject::Create("FE");
  engine::GameObject::Create("UI", &root->transform());
  root->AddComponent<FE>();
}

void BuildGameAssetsScene(engine::Scene&) {
  engine::GameObject* root = engine::GameObject::Create("GameAssets");
  root->AddComponent<GameAssets>();
  engine::GameObject::Create("Callouts", &root->transform())->AddComponent<CalloutsController>();
}

}  // namespace

void RegisterScenes(engine::SceneManager& scenes) {
  scenes.Register(kStartScene, BuildStartScene);
  scenes.Register("FE", BuildFEScene);
  scenes.Register("GameAssets", BuildGameAssetsScene);
  scenes.Register("Game", BuildGameScene);
  RegisterGameTemplates();
}

}  // namespace rolvex

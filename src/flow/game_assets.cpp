#include "flow/game_assets.h"

#include "flow/load_manager.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "state/game_state_manager.h"
#include "gameplay/hud_controller.h"

namespace rolvex {

GameAssets* GameAssets::Find() {
  engine::GameObject* object = engine::GameObject::Find("GameAssets");
  return object ? object->GetComponent<GameAssets>() : nullptr;
}

void GameAssets::Awake() {
  _hudController = engine::Ref<HudController>(gameObject().GetComponentInChildren<HudController>(true));
  if (HudController* hud = _hudController.get()) {
    pauseRequestedId = hud->PauseRequested.Add([this](const engine::EventArgs&) { ShowPauseMenu(); });
    gamesPlayedRequestedId = hud->GamesPlayedRequested.Add([this](const engine::EventArgs&) { ShowGPMenu(); });
  }
  if (LoadManager* loader = LoadManager::instance()) {
    loadManager = engine::Ref<LoadManager>(loader);
    mainGameLoadedId = loader->MainGameLoaded.Add([this](const engine::EventArgs&) {
      if (HudController* hud = _hudController.get()) hud->OnMainGameLoaded();
    });
  }
}

void GameAssets::OnDestroy() {
  if (HudController* hud = _hudController.get()) {
    hud->PauseRequested.Remove(pauseRequestedId);
    hud->GamesPlayedRequested.Remove(gamesPlayedRequestedId);
  }
  if (LoadManager* loader = loadManager.get()) loader->MainGameLoaded.Remove(mainGameLoadedId);
}

engine::Routine GameAssets::LoadAssets() {
  // The in-game screen controllers load their panels here, one after the other.
  if (HudController* hud = _hudController.get()) co_await hud->LoadAssets();
  NextView(View::HUD);
}

void GameAssets::UnloadAssets() {
  if (HudController* hud = _hudController.get()) hud->UnloadAssets();
}

void GameAssets::NextView(View view) { views_.push_back(view); }

void GameAssets::OpenMenu(GAME_STATE state, View view) {
  GameStateManager::SetGameState(state);
  engine::Time::SetTimeScale(0.0f);
  NextView(view);
}

void GameAssets::ShowPauseMenu() { OpenMenu(GAME_STATE::PAUSE, View::Pause); }
void GameAssets::ShowGPMenu() { OpenMenu(GAME_STATE::GP_MENU, View::GPMenu); }
void GameAssets::ShowRewardMenu() { OpenMenu(GAME_STATE::GAME_OVER_REWARD, View::GPReward); }
void GameAssets::GameOver() { OpenMenu(GAME_STATE::GAME_OVER, View::GameOver); }

void GameAssets::Back() {
  GameStateManager::SetGameState(GAME_STATE::GAME);
  engine::Time::SetTimeScale(1.0f);
  if (!views_.empty()) views_.pop_back();
}

void GameAssets::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || views_.empty()) return;
  switch (views_.back()) {
    case View::HUD: ShowPauseMenu(); break;
    case View::Pause:
    case View::GPMenu: Back(); break;
    default: break;
  }
}

}  // namespace rolvex

namespace rolvex {

void GameAssets::LeaveRewardView() {
  Back();
  GameOver();
}

void GameAssets::PlayAgain() {
  engine::Time::SetTimeScale(1.0f);
  if (LoadManager* loader = LoadManager::instance()) loader->ReloadGame2();
  Back();
}

}  // namespace rolvex

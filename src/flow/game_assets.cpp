#include "flow/game_assets.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "flow/game_state_manager.h"

namespace rolvex {

GameAssets* GameAssets::Find() {
  engine::GameObject* object = engine::GameObject::Find("GameAssets");
  return object ? object->GetComponent<GameAssets>() : nullptr;
}

engine::Routine GameAssets::LoadAssets() {
  // The in-game screen controllers load their panels here, one after the other.
  NextView(View::HUD);
  co_return;
}

void GameAssets::UnloadAssets() {}

void GameAssets::NextView(View view) { views_.push_back(view); }

void GameAssets::ShowPauseMenu() {
  GameStateManager::SetGameState(GAME_STATE::PAUSE);
  engine::Time::SetTimeScale(0.0f);
  NextView(View::Pause);
}

void GameAssets::ShowGPMenu() {
  GameStateManager::SetGameState(GAME_STATE::GP_MENU);
  engine::Time::SetTimeScale(0.0f);
  NextView(View::GPMenu);
}

void GameAssets::ShowRewardMenu() {
  GameStateManager::SetGameState(GAME_STATE::GAME_OVER_REWARD);
  engine::Time::SetTimeScale(0.0f);
  NextView(View::GPReward);
}

void GameAssets::GameOver() {
  GameStateManager::SetGameState(GAME_STATE::GAME_OVER);
  engine::Time::SetTimeScale(0.0f);
  NextView(View::GameOver);
}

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

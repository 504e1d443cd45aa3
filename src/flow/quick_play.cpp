#include "flow/quick_play.h"

#include <spdlog/spdlog.h>

#include "engine/input.h"
#include "engine/time.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "flow/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/score_manager.h"

namespace rolvex {

namespace {
bool Pressed() {
  if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetKeyDown(engine::KeyCode::Space)) return true;
  for (const auto& touch : engine::Input::touches())
    if (touch.phase == engine::TouchPhase::Ended) return true;
  return false;
}
}  // namespace

void QuickPlay::Update() {
  LoadManager* loader = LoadManager::instance();
  if (!loader || loader->isLoading) return;
  switch (GameStateManager::GetGameState()) {
    case GAME_STATE::FE:
      if (!requestedGame_) {
        requestedGame_ = true;
        FE::Play();
      }
      break;
    case GAME_STATE::GAME: announced_ = false; break;
    case GAME_STATE::GAME_OVER_REWARD:
    case GAME_STATE::GAME_OVER:
      if (!announced_) {
        announced_ = true;
        spdlog::info("Game over: score {}, {} tickets. Click to play again.", ScoreManager::GetScore(),
                     ScoreManager::GetFinalGameTickets());
      }
      if (!Pressed()) break;
      if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER_REWARD) {
        // The reward view's button leads on to the game-over screen first.
        if (GameAssets* assets = GameAssets::Find()) assets->LeaveRewardView();
        break;
      }
      if (GameAssets* assets = GameAssets::Find()) assets->PlayAgain();
      break;
    default: break;
  }
}

}  // namespace rolvex

/*
 * Keeps one process-wide state, LOAD until the first SetGameState, and names states for the log.
 * Any state may follow any other: no transition is refused.
 */
#include "state/game_state_manager.h"

#include <spdlog/spdlog.h>

namespace rolvex {

GAME_STATE GameStateManager::myGameState = GAME_STATE::LOAD;

const char* ToString(GAME_STATE state) {
  switch (state) {
    case GAME_STATE::LOAD: return "LOAD";
    case GAME_STATE::FE: return "FE";
    case GAME_STATE::PAUSE: return "PAUSE";
    case GAME_STATE::GP_MENU: return "GP_MENU";
    case GAME_STATE::GAME: return "GAME";
    case GAME_STATE::GAME_OVER: return "GAME_OVER";
    case GAME_STATE::GAME_OVER_REWARD: return "GAME_OVER_REWARD";
    case GAME_STATE::PRIZES: return "PRIZES";
  }
  // Reached only by a value outside the enumerators, such as 8 cast to GAME_STATE.
  return "?";
}

void GameStateManager::SetGameState(GAME_STATE state) {
  if (state != myGameState) spdlog::info("Game state {} -> {}", ToString(myGameState), ToString(state));
  myGameState = state;
}

}  // namespace rolvex

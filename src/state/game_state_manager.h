#pragma once

#include <cstdint>

namespace rolvex {

// The application state. PRIZES is only a request value for LoadManager::LoadFE.
enum class GAME_STATE : std::int32_t {
  LOAD = 0,
  FE = 1,
  PAUSE = 2,
  GP_MENU = 3,
  GAME = 4,
  GAME_OVER = 5,
  GAME_OVER_REWARD = 6,
  PRIZES = 7,
};

const char* ToString(GAME_STATE state);

// Holds the current state; readers poll it, no event is raised on a change.
class GameStateManager {
 public:
  static GAME_STATE GetGameState() { return myGameState; }
  static void SetGameState(GAME_STATE state);

  static GAME_STATE myGameState;
};

}  // namespace rolvex

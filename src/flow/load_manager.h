#pragma once

#include <chrono>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "state/game_state_manager.h"

namespace rolvex {

// Moves the application between the front end and a game, with the loading overlay and the
// state changes; switches the prize room's icon sets.
class LoadManager : public engine::Component {
 public:
  static LoadManager* instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;

  // `gameState` is FE or PRIZES (the prize room on top of the main menu).
  void LoadFE(GAME_STATE gameState);
  // Starts a game from the front end, or restarts one from within a game.
  void LoadGame();
  void ReloadGame2();

  engine::Routine LoadPrizesBalls();
  engine::Routine LoadPrizesTables();
  engine::Routine LoadPrizesPrizes();

  bool isLoading = false;
  // When the running (or last) scene change began; the window times the change's first frame by it.
  std::chrono::steady_clock::time_point lastChangeStartedAt() const { return changeStartedAt; }
  engine::Event<const engine::EventArgs&> FELoaded;
  engine::Event<const engine::EventArgs&> MainGameLoaded;

 private:
  engine::Routine LoadFERoutine(GAME_STATE gameState);
  engine::Routine LoadGameRoutine();
  engine::Routine UnloadScene(std::string sceneName);
  engine::Routine FreeUnreferencedResources();
  void BeginChange();
  void LogChangeTime(const char* what) const;

  static LoadManager* _instance;
  std::chrono::steady_clock::time_point changeStartedAt;
};

}  // namespace rolvex

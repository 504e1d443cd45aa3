#include "flow/quick_play.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/element_finder.h"
#include "flow/fe.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/score_manager.h"

namespace rolvex {

namespace {
// The shortcut for the end-of-game screens' main button; the mouse goes to the screens themselves.
bool ShortcutPressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return);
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
      // The reward view's button leads on to the game-over screen.
      if (ShortcutPressed()) engine::ui::Tap("ResumeButton");
      break;
    case GAME_STATE::GAME_OVER:
      if (!announced_) {
        announced_ = true;
        spdlog::info("Game over: score {}, {} tickets. Space plays again.", ScoreManager::GetScore(),
                     ScoreManager::GetFinalGameTickets());
      }
      if (ShortcutPressed()) engine::ui::Tap("RestartButton");
      break;
    default: break;
  }
}

}  // namespace rolvex

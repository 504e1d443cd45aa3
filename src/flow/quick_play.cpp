#include "flow/quick_play.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/element_finder.h"
#include "flow/game_assets.h"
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
      // The main menu's own Play button, pressed as a player would once it can be reached; a house
      // ad over the menu is closed first, as a player would close it.
      if (!requestedGame_) {
        if (engine::ui::Tap("PlayButton")) requestedGame_ = true;
        else engine::ui::Tap("Close");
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
      // A rate prompt over the screen is declined first; the next press plays again.
      if (ShortcutPressed() && !engine::ui::Tap("NotNowButton")) engine::ui::Tap("RestartButton");
      break;
    default: break;
  }
}

}  // namespace rolvex

#include "flow/quick_play.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/number_format.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/time.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/score_manager.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

namespace {
bool Pressed() {
  if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetKeyDown(engine::KeyCode::Space)) return true;
  for (const auto& touch : engine::Input::touches())
    if (touch.phase == engine::TouchPhase::Ended) return true;
  return false;
}
}  // namespace

void QuickPlay::ShowPrompt(bool show) {
  engine::GameObject* prompt = prompt_.get();
  if (show && !prompt) {
    prompt = engine::GameObject::Create("PlayAgainPrompt", &transform());
    prompt->AddComponent<engine::ui::RectTransform>();
    // Over the game and its HUD, under the loading overlay.
    prompt->AddComponent<engine::ui::Canvas>()->sortingOrder = 500;
    if (auto panel = engine::ui::LoadPanel(CommonPanelPath("Panel_PlayAgain"))) panel->Instantiate(&prompt->transform());
    prompt_ = engine::Ref<engine::GameObject>(prompt);
  }
  if (!prompt) return;
  if (show) {
    if (engine::Transform* result = prompt->transform().Find("Panel_PlayAgain/Box/Result")) {
      if (auto* text = result->gameObject().GetComponent<engine::ui::Text>())
        text->text = "Score " + engine::ui::FormatN0(ScoreManager::GetScore()) + "   Tickets " +
                     engine::ui::FormatN0(ScoreManager::GetFinalGameTickets());
    }
  }
  prompt->SetActive(show);
}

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
    case GAME_STATE::GAME:
      if (announced_) ShowPrompt(false);
      announced_ = false;
      break;
    case GAME_STATE::GAME_OVER_REWARD:
    case GAME_STATE::GAME_OVER:
      if (!announced_) {
        announced_ = true;
        spdlog::info("Game over: score {}, {} tickets. Click to play again.", ScoreManager::GetScore(),
                     ScoreManager::GetFinalGameTickets());
        ShowPrompt(true);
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

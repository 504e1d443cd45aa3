#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "flow/quick_play.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;

class QuickPlayRun : public testing_support::PlayfieldFixture {
 protected:
  // Plays the running game to its end with the straight preset shot.
  void FinishGame() {
    ASSERT_TRUE(RunUntil(
        [&] {
          if (GameStateManager::GetGameState() != GAME_STATE::GAME) return true;
          if (balls().GetNumBallsLeft() > 0 && !balls().GetBallOnRamp()) PressKey(engine::KeyCode::W);
          return false;
        },
        9000));
  }
  static engine::GameObject* Prompt() { return engine::GameObject::Find("PlayAgainPrompt"); }
};

TEST_F(QuickPlayRun, AfterAGameItShowsTheScoreAndAClickStartsTheNext) {
  engine::GameObject::Create("QuickPlay")->AddComponent<rolvex::QuickPlay>();
  FinishGame();
  ASSERT_TRUE(RunUntil([] { return Prompt() != nullptr; }, 600)) << "the prompt appears at the game's end";
  const auto* result = Prompt()->transform().Find("Panel_PlayAgain/Box/Result");
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->gameObject().GetComponent<engine::ui::Text>()->text.find("Score "), std::string::npos);

  // The reward view, if the game paid one, and then the game-over state each take a click.
  for (int click = 0; click < 2 && GameStateManager::GetGameState() != GAME_STATE::GAME; ++click) {
    engine::Input::state().MouseButtonEvent(0, true);
    Frames(1);
    engine::Input::state().MouseButtonEvent(0, false);
    Frames(2);
  }
  ASSERT_TRUE(RunUntil(
      [] {
        return !rolvex::LoadManager::instance()->isLoading && GameStateManager::GetGameState() == GAME_STATE::GAME;
      },
      600));
  Frames(2);
  EXPECT_EQ(Prompt(), nullptr) << "the prompt goes with the new game (finding sees active objects only)";
  EXPECT_EQ(balls().GetNumBallsLeft(), balls().numBalls) << "a fresh game with every ball";
}

}  // namespace

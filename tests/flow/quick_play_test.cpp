/*
 * Plays whole games and checks that the QuickPlay component then carries on by itself with Space
 * alone. Each test adds the component, lets the fixture shoot every ball, and waits until the
 * expected button is reachable before it presses Space, so each press is tied to one screen. The
 * reward view comes first, then either the game-over screen or the rate prompt, and finally a new
 * game.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "flow/quick_play.h"
#include "gameplay/score_manager.h"
#include "support/hub_screens.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using testing_support::HubScreens;

class QuickPlayRun : public testing_support::PlayfieldFixture {
 protected:
  // Plays the running game to its end with the straight preset shot.
  void FinishGame() {
    ASSERT_TRUE(RunUntil(
        [&] {
          if (GameStateManager::GetGameState() != GAME_STATE::GAME) return true;
          // The predicate also does the playing: whenever it is asked, it shoots, but only with a
          // ball left and none on the ramp.
          if (balls().GetNumBallsLeft() > 0 && !balls().GetBallOnRamp()) PressKey(engine::KeyCode::W);
          return false;
        },
        9000));
  }
  // Whether the next game starts and is in play within ten seconds.
  bool NextGameRuns() {
    return RunUntil(
        [] {
          // The state alone is not enough, because a restart can leave it at GAME while the scenes
          // are still loading.
          return !rolvex::LoadManager::instance()->isLoading && GameStateManager::GetGameState() == GAME_STATE::GAME;
        },
        600);
  }
};

TEST_F(QuickPlayRun, AfterAGameSpacePressesTheEndScreensButtonsAndTheNextGameStarts) {
  engine::GameObject::Create("QuickPlay")->AddComponent<rolvex::QuickPlay>();
  FinishGame();
  // The first game reaches the first milestone: its reward view, then the game-over screen, each
  // left with Space.
  ASSERT_TRUE(RunUntil([] { return HubScreens::Reachable("Panel_GP", "ResumeButton").has_value(); }, 600));
  PressKey(engine::KeyCode::Space);
  Frames(1);
  ASSERT_TRUE(RunUntil([] { return HubScreens::Reachable("Panel_GameOver", "RestartButton").has_value(); }, 60));
  PressKey(engine::KeyCode::Space);
  ASSERT_TRUE(NextGameRuns());
  Frames(2);
  EXPECT_FALSE(HubScreens::Visible("Panel_GameOver", "RestartButton"));
  EXPECT_EQ(balls().GetNumBallsLeft(), balls().numBalls) << "a fresh game with every ball";
}

TEST_F(QuickPlayRun, OnTheTenthGameSpaceDeclinesTheRatePromptBeforeItPlaysAgain) {
  engine::GameObject::Create("QuickPlay")->AddComponent<rolvex::QuickPlay>();
  // Finishing this game raises the count from 9 to 10, the game on which the rate prompt takes the
  // place of the game-over screen.
  rolvex::ScoreManager::SetGamesPlayed(9);
  FinishGame();
  ASSERT_TRUE(RunUntil([] { return HubScreens::Reachable("Panel_GP", "ResumeButton").has_value(); }, 600));
  PressKey(engine::KeyCode::Space);
  Frames(1);
  ASSERT_TRUE(RunUntil([] { return HubScreens::Reachable("Panel_RateGame", "NotNowButton").has_value(); }, 60));
  PressKey(engine::KeyCode::Space);
  Frames(1);
  EXPECT_TRUE(HubScreens::Reachable("Panel_GameOver", "RestartButton").has_value()) << "declined, not restarted";
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER);
  PressKey(engine::KeyCode::Space);
  EXPECT_TRUE(NextGameRuns());
}

}  // namespace

/*
 * Tests the score arithmetic and its link to the digits on the scoreboard. The totals are static
 * members of ScoreManager and outlive a scene, so the fixture clears them before it builds a new
 * one. Points go in through AddScore on the component and are read back in two ways: from the
 * static getters and from the digits the board shows. Where the two differ, the board has not been
 * refreshed since the total changed.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "gameplay/score_manager.h"
#include "gameplay/game_scene.h"
#include "gameplay/hud_presenters.h"
#include "gameplay/scoreboard.h"
#include "gameplay/scoreboard_view_presenter.h"
#include "support/engine_fixture.h"

namespace {

using rolvex::ScoreManager;

class Ledger : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rolvex::RegisterHudPresenters();
    ScoreManager::ResetAll();
    LoadScene("S", [](engine::Scene&) {
      engine::GameObject::Create("GameEngine")->AddComponent<ScoreManager>();
      rolvex::BuildScoreboard(nlohmann::json::object());
    });
    ledger = engine::GameObject::Find("GameEngine")->GetComponent<ScoreManager>();
    board = engine::GameObject::Find("Scoreboard")->GetComponent<rolvex::Scoreboard>();
  }
  // Reads the digits on display, not the ledger's total, so a missed refresh is visible to the
  // tests.
  static int Shown(rolvex::Scoreboard* b) { return b->presenter()->ShownScore(); }
  ScoreManager* ledger = nullptr;
  rolvex::Scoreboard* board = nullptr;
};

TEST_F(Ledger, NonPositiveScoresChangeNothingAndDoNotRefreshTheBoard) {
  ledger->AddScore(20);
  ASSERT_EQ(Shown(board), 20);
  ScoreManager::myScore = 50;  // the board would show 50 on its next refresh
  for (int score : {0, -10}) {
    // A call that added nothing but still refreshed would turn the board to 50. The old 20 shows
    // that the call stopped before the display.
    ledger->AddScore(score);
    EXPECT_EQ(ScoreManager::GetScore(), 50);
    EXPECT_EQ(Shown(board), 20);
  }
}

TEST_F(Ledger, MultiplierStopsAtNineAndScalesEveryHole) {
  // Twelve steps up from 1 would reach 13 without the cap. At 9, a 30-point hole is worth 270.
  for (int i = 0; i < 12; ++i) ScoreManager::AddMultiplier();
  EXPECT_EQ(ScoreManager::GetMultiplier(), 9);
  ledger->AddScore(30);
  EXPECT_EQ(ScoreManager::GetScore(), 270);
  EXPECT_EQ(Shown(board), 270);
}

TEST_F(Ledger, HighScoreFollowsTheRunningScoreAtOnce) {
  ScoreManager::SetHighScore(100);
  ledger->AddScore(50);
  EXPECT_EQ(ScoreManager::GetHighScore(), 100);
  // 50 + 60 passes the stored 100, and AddScore itself raises the high score to 110. No
  // end-of-game step is needed.
  ledger->AddScore(60);
  EXPECT_EQ(ScoreManager::GetHighScore(), 110);
}

TEST_F(Ledger, EverySumStopsAtTheThirtyTwoBitBounds) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();
  ScoreManager::myScore = kTop - 100;
  // Eight steps from 1 bring the multiplier to 9, so the next hole is worth 900 where 100 still
  // fit.
  for (int i = 0; i < 8; ++i) ScoreManager::AddMultiplier();
  ledger->AddScore(100);  // 900 more than fits
  EXPECT_EQ(ScoreManager::GetScore(), kTop);
  EXPECT_EQ(ScoreManager::GetHighScore(), kTop);
  ledger->AddScore(10);
  EXPECT_EQ(ScoreManager::GetScore(), kTop);

  ScoreManager::SetGamesPlayed(kTop);
  ledger->AddGamesPlayed();
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), kTop);

  ScoreManager::SetTickets(kTop - 1);
  ScoreManager::AddTickets(20);
  EXPECT_EQ(ScoreManager::GetTickets(), kTop);
  ScoreManager::SetTickets(kBottom + 1);
  ScoreManager::AddTickets(-50);  // spending below the bottom
  EXPECT_EQ(ScoreManager::GetTickets(), kBottom);

  ScoreManager::AddCurrentGameTickets(kTop);
  // Added in plain 32 bits, the two amounts would wrap round to -2.
  ScoreManager::AddCurrentGameTickets(kTop);
  EXPECT_EQ(ScoreManager::GetCurrentGameTickets(), kTop);
}

TEST(ScoreTickets, OneTicketPerEightyPointsRoundedDown) {
  // The pairs sit on both sides of each step: 79 gives 0 and 80 gives 1, while 159 is still one
  // short of the second ticket.
  const std::pair<int, int> cases[] = {{0, 0}, {79, 0}, {80, 1}, {159, 1}, {160, 2}, {8000, 100}, {1234560, 15432}};
  for (auto [score, tickets] : cases) EXPECT_EQ(ScoreManager::ScoreTickets(score), tickets) << score;
}

TEST_F(Ledger, NewGameResetsPerGameValuesButKeepsTheLastCredit) {
  // Scored while the multiplier is still 1, so the high score to be kept is 400.
  ledger->AddScore(400);
  ScoreManager::AddMultiplier();
  ScoreManager::AddCurrentGameTickets(7);
  ScoreManager::SetFinalTickets(12);
  ScoreManager::AddTickets(12);
  // The multiplier returns to 1 and not to 0, which would make later holes worthless. The 7
  // tickets of the running game go, while the credited 12 stay both as the last credit and in the
  // balance.
  ScoreManager::ResetScore();
  EXPECT_EQ(ScoreManager::GetScore(), 0);
  EXPECT_EQ(ScoreManager::GetCurrentGameTickets(), 0);
  EXPECT_EQ(ScoreManager::GetMultiplier(), 1);
  EXPECT_EQ(ScoreManager::GetFinalGameTickets(), 12);
  EXPECT_EQ(ScoreManager::GetTickets(), 12);
  EXPECT_EQ(ScoreManager::GetHighScore(), 400);
}

TEST_F(Ledger, ScoreboardIsLookedUpAfreshAfterExitBackend) {
  ledger->AddScore(10);
  // DestroyImmediate takes the board away at once, so the next score already meets a scene without
  // one.
  engine::DestroyImmediate(engine::GameObject::Find("Scoreboard"));
  ledger->ExitBackend();
  ledger->AddScore(10);  // no board: nothing to refresh, no crash
  auto* fresh = rolvex::BuildScoreboard(nlohmann::json::object())->GetComponent<rolvex::Scoreboard>();
  // The total ran on while no board existed, so the new one shows 10 + 10 + 10 after its first
  // refresh.
  ledger->AddScore(10);
  EXPECT_EQ(Shown(fresh), 30);
}

}  // namespace

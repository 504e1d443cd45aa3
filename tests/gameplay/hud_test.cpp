/*
 * Checks the score label, the menu buttons and the scoreboard's ball counter against a running
 * playfield. Score changes reach the label through the ball manager's score event, so the tests
 * either count a real ball or raise that event themselves. The scoreboard instead refreshes as
 * frames pass, so its tests run some frames before reading it. The button tests follow a click
 * through to the game state, the opened panel and the recorded sound.
 */
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/physics.h"
#include "flow/game_flow.h"
#include "engine/time.h"
#include "engine/ui/number_format.h"
#include "gameplay/hud_controller.h"
#include "gameplay/hud_view_presenter.h"
#include "gameplay/score_manager.h"
#include "gameplay/scoreboard.h"
#include "gameplay/scoreboard_view_presenter.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "support/hub_screens.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::HudController;
using rolvex::ScoreManager;

class Hud : public testing_support::PlayfieldFixture {
 protected:
  // Dereferences the presenter, so it may be used only while the HUD's assets are loaded; after
  // UnloadAssets the presenter is null.
  rolvex::HudViewPresenter& view() { return *HudController::instance()->GetViewPresenter(); }
  std::string ScoreLabel() { return view().ScoreText->GetText(); }
  glm::vec4 ScoreColour() {
    auto* text = view().ScoreText->gameObject().GetComponentInChildren<engine::ui::Text>();
    return text->color;
  }
  rolvex::Scoreboard& board() { return *On<rolvex::Scoreboard>("Scoreboard"); }
  void LaunchABall() {
    balls().SetBallStartPosition(0.0f);
    balls().LaunchNextBall(0.0f, 0.2f);
  }
  // Launches a ball and feeds it to the first hole with these points, so the score changes within
  // the call, without waiting for the ball to roll.
  void CountABall(int points) {
    LaunchABall();
    for (auto& ref : balls().allBalls()) {
      if (!ref || !ref->IsActive()) continue;
      for (rolvex::Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<rolvex::Hole>()) {
        if (h->points == points) {
          h->OnTriggerEnter(*ref->GetComponent<engine::Collider>());
          return;
        }
      }
    }
  }
};

// Needs no playfield, as the colour depends on the theme name alone.
TEST(HudTheme, ScoreColourFollowsTheTableTheme) {
  // The colours are compared exactly, so each literal must give the very same float: 0.8627451 is
  // 220/255. The empty name expects the same grey as Classic.
  struct Case {
    const char* theme;
    glm::vec4 colour;
  } cases[] = {{"Nature", {0, 0.23921569f, 0.9882353f, 1}},       {"Space", {1, 0, 0.5921569f, 1}},
               {"Ninja", {0.05882353f, 0, 0.05882353f, 1}},       {"Zombie", {0.9882353f, 0, 0, 1}},
               {"Anniversary", {0.039215688f, 0.9882353f, 0.003921569f, 1}}, {"Pirate", {1, 0.9882353f, 0, 1}},
               {"Talvor", {1, 1, 1, 1}}, {"Sports", {0.039215688f, 0.9882353f, 0.003921569f, 1}},
               {"Classic", {0.8627451f, 0.8627451f, 0.8627451f, 1}}, {"", {0.8627451f, 0.8627451f, 0.8627451f, 1}}};
  for (const Case& c : cases) EXPECT_EQ(HudController::ThemeColor(c.theme), c.colour) << c.theme;
}

TEST_F(Hud, LoadsWithTheHubAndFollowsTheRunningScore) {
  ASSERT_NE(HudController::instance(), nullptr);
  ASSERT_NE(HudController::instance()->GetViewPresenter(), nullptr) << "the HUD panel did not load";
  EXPECT_TRUE(view().GPButton && view().PauseButton && view().ScoreText);
  EXPECT_TRUE(view().ScoreText->IsVisible());
  EXPECT_EQ(ScoreLabel(), "Score: 0");
  EXPECT_EQ(ScoreColour(), HudController::ThemeColor(rolvex::PlayerPrefsManager::GetSafeString(rolvex::prefkeys::kTableTexture)));

  CountABall(100);
  // Without this, a label stuck at zero would match a score of zero and the next check would prove
  // nothing.
  ASSERT_GT(ScoreManager::GetScore(), 0);
  EXPECT_EQ(ScoreLabel(), "Score: " + engine::ui::FormatN0(ScoreManager::GetScore()));
  // Writing the score directly tells nobody, so the event is raised by hand to make the label read
  // it.
  ScoreManager::myScore = 12340;  // the label groups thousands
  balls().RegisteredScore.Invoke(engine::EventArgs::Empty);
  EXPECT_EQ(ScoreLabel(), "Score: " + engine::ui::FormatN0(12340));
  // Ungrouped, the text has 12 characters, so a longer label proves there is a separator without
  // fixing which character it is.
  EXPECT_GT(ScoreLabel().size(), std::string("Score: 12340").size());
}

TEST_F(Hud, FollowsTheNewGameAfterARestart) {
  CountABall(50);
  ASSERT_NE(ScoreLabel(), "Score: 0");
  // Stored before the reload, so that the new game's HUD picks up the changed theme.
  rolvex::PlayerPrefsManager::SetSafeString(rolvex::prefkeys::kTableTexture, "Space");
  rolvex::LoadManager::instance()->ReloadGame2();
  // The state alone is not enough, as it may still read GAME from the old game while the load
  // runs.
  ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::GAME && !rolvex::LoadManager::instance()->isLoading; }, 600));
  Frames(2);
  EXPECT_EQ(ScoreLabel(), "Score: 0");
  EXPECT_EQ(ScoreColour(), HudController::ThemeColor("Space"));
  CountABall(30);
  EXPECT_EQ(ScoreLabel(), "Score: " + engine::ui::FormatN0(ScoreManager::GetScore())) << "not listening to the new game";
}

TEST_F(Hud, ButtonsOpenTheHubMenusWithTheSelectSound) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->path = "Audio/select";
  rolvex::GameFlow::instance()->selectClip = clip;
  // Sounds played earlier may already be in the record, so the clicks are counted from here. The
  // later total of two more also shows that Back adds no sound.
  const std::size_t sounds = audio().played().size();
  view().PauseButton->OnButtonClicked();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(testing_support::HubScreens::Reachable("Panel_Pause", "ResumeButton"));
  EXPECT_EQ(audio().played().size(), sounds + 1);
  rolvex::GameAssets::Find()->Back();
  view().GPButton->OnButtonClicked();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GP_MENU);
  EXPECT_TRUE(testing_support::HubScreens::Reachable("Panel_GP", "ResumeButton"));
  EXPECT_EQ(audio().played().size(), sounds + 2);
}

TEST_F(Hud, UnloadingDisconnectsTheButtonsAndTheGame) {
  // Fetched before unloading, because the view can't be reached afterwards; the click on this kept
  // button must then leave the state at GAME.
  auto* pause = view().PauseButton.get();
  HudController::instance()->UnloadAssets();
  EXPECT_EQ(HudController::instance()->GetViewPresenter(), nullptr);
  pause->OnButtonClicked();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
}

TEST_F(Hud, TheScoreboardShowsTheBallsLeftOnlyDuringPlayAndStopsAtGameOver) {
  const int start = balls().GetNumBallsLeft();
  EXPECT_EQ(board().presenter()->ShownBallsLeft(), start);
  LaunchABall();
  ASSERT_EQ(balls().GetNumBallsLeft(), start - 1);
  Frames(20);
  EXPECT_EQ(board().presenter()->ShownBallsLeft(), start - 1);

  GameStateManager::SetGameState(GAME_STATE::PAUSE);
  // 42 is a marker that differs from the real count, so any refresh that writes to the board shows
  // up.
  board().ShowNumBallsLeft(42);  // what the refresh would overwrite
  Frames(30);
  EXPECT_EQ(board().presenter()->ShownBallsLeft(), 42);
  GameStateManager::SetGameState(GAME_STATE::GAME);
  // Play is on again, but the count is still the start - 1 shown last, so the refresh has nothing
  // new to write and the marker stays.
  Frames(20);
  EXPECT_EQ(board().presenter()->ShownBallsLeft(), 42) << "refreshed although the count did not change";

  GameStateManager::SetGameState(GAME_STATE::GAME_OVER);
  Frames(20);
  GameStateManager::SetGameState(GAME_STATE::GAME);
  // Changes the count to start - 2, which a refresh still running would write over the marker now
  // that the state is GAME again.
  LaunchABall();
  Frames(30);
  EXPECT_EQ(board().presenter()->ShownBallsLeft(), 42) << "the refresh outlived the game over";
}

}  // namespace

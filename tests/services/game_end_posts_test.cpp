/*
 * Plays one whole game on the Android profile against a fake services backend and checks what the
 * end of that game sends out. The setup finishes the requests of the start and then empties the
 * recorded lists, so that what the test reads comes from the game's end. The helper scores through
 * a single hole, waits for a game-over state and completes what is pending.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "gameplay/score_manager.h"
#include "support/fake_game_services.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::ScoreManager;
using Post = testing_support::FakeGameServices::Post;

// A whole game on the Android profile with a signed-in player, every ball counted in one hole.
class GameEndPosts : public testing_support::PlayfieldFixture {
 protected:
  void SetUp() override {
    configureBackends = [this](platform::Platform::Backends& b) { b.gameServices = services; };
    Boot("android");
    StartGame();
    services->CompleteAll();
    services->posts.clear();
    services->unlocks.clear();
    services->commits.clear();
  }
  void PlayGameInto(int points) {
    rolvex::Hole* hole = nullptr;
    for (rolvex::Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<rolvex::Hole>())
      if (h->points == points) hole = h;
    ASSERT_NE(hole, nullptr);
    // Nine balls at 100 points each make the 900 points the test expects.
    for (int i = 0; i < 9; ++i) {
      balls().SetBallStartPosition(0.0f);
      balls().LaunchNextBall(0.0f, 0.2f);
      // The trigger is called by hand on the first active ball that can still be launched; the
      // break limits each pass to one score.
      for (auto& ref : balls().allBalls()) {
        if (ref && ref->IsActive() && ref->CanBeLaunched()) {
          hole->OnTriggerEnter(*ref->GetComponent<engine::Collider>());
          break;
        }
      }
    }
    ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::GAME_OVER ||
                                     GameStateManager::GetGameState() == GAME_STATE::GAME_OVER_REWARD; },
                         400));
    services->CompleteAll();
  }
  std::shared_ptr<testing_support::FakeGameServices> services =
      std::make_shared<testing_support::FakeGameServices>();
};

TEST_F(GameEndPosts, TheEndOfAGamePostsTheBoardsUnlocksWhatItEarnedAndCommitsTheSave) {
  services->SetSignedIn(true);
  // Nine earlier games plus this one give the 10 in the Games post and the Game_10 unlock.
  ScoreManager::SetGamesPlayed(9);
  PlayGameInto(100);  // 900 points
  EXPECT_EQ(services->posts, (std::vector<Post>{{"gpgs.leaderboard.HighScore", ScoreManager::GetHighScore()},
                                                {"gpgs.leaderboard.Tickets", ScoreManager::GetCurrentGameTickets()},
                                                {"gpgs.leaderboard.Games", 10}}));
  EXPECT_EQ(ScoreManager::GetHighScore(), 900);
  EXPECT_EQ(services->unlocks,
            (std::vector<std::string>{"gpgs.achievement.Perfect_100", "gpgs.achievement.Game_1",
                                      "gpgs.achievement.Game_10", "gpgs.achievement.HighScore500"}));
  ASSERT_EQ(services->commits.size(), 1u);
  std::ifstream in(plugin()->filesDir() / "data.txt", std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  // The file begins with a three-byte UTF-8 byte-order mark that the committed text lacks.
  EXPECT_EQ("\xEF\xBB\xBF" + services->commits[0], file.str());
}

}  // namespace

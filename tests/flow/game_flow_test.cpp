/*
 * Follows the game's start-up frame by frame, from the moment of creation through the first Start
 * to the front end. Boot() stands for a restart: preferences and the save carry over, while the
 * running game is set up anew. Several tests therefore change stored state, boot again and look at
 * what the new run makes of it. The others drive GameFlow directly and compare the live totals in
 * ScoreManager with the saved ones in SaveLoadManager.
 */
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "flow/fe.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "state/game_state_manager.h"
#include "gameplay/score_manager.h"
#include "persistence/save_load_manager.h"
#include "support/game_fixture.h"
#include "support/screen_driver.h"
#include "ui/screens/loading_controller.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameFlow;
using rolvex::GameStateManager;
using rolvex::SaveLoadManager;
using rolvex::ScoreManager;

class StartUp : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp, which already boots the game; the test body then begins
    // with no frame run.
    settleBoot = false;  // these tests follow the start-up frame by frame
    GameFixture::SetUp();
  }
  GameFlow& flow() { return *GameFlow::instance(); }
  rolvex::FE* fe() {
    auto* o = engine::GameObject::Find("FE");
    // Null while no FE object exists, which lets a test ask before the front end has loaded.
    return o ? o->GetComponent<rolvex::FE>() : nullptr;
  }
  // Writes a save with the given statistics, as an earlier run would have left it.
  void WriteSave(int tickets, int games, int high) {
    // Fills the record directly, because flow().SaveGameData() would turn a negative games count
    // into zero before it is stored.
    SaveLoadManager::instance().gameData().stats = rolvex::StatVO(tickets, games, high);
    SaveLoadManager::instance().SaveData("");
  }
};

TEST_F(StartUp, FirstStartEverRunsInOrderAndEndsOnTheFrontEnd) {
  EXPECT_EQ(prefs().GetInt("GameStarts"), 1);  // counted at creation, before any start
  EXPECT_TRUE(GameFlow::IsAudioEnabled());
  EXPECT_FALSE(prefs().HasKey("RateGameNumGames"));

  Frames(1);  // Start: save read, front end requested, defaults written
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_TRUE(rolvex::LoadingController::instance()->isShowing());
  EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 20);
  EXPECT_EQ(prefs().GetInt("ShowMainMenuRateGame"), 1);
  EXPECT_EQ(prefs().GetInt("UseAdmobBanner"), 1);
  EXPECT_EQ(ScoreManager::GetTickets(), 0);
  EXPECT_TRUE(SaveLoadManager::instance().gameData().GetItemState("Ball-Classic"));

  // The menus take a number of frames that grows with the screens they hold.
  for (int i = 0; i < 600 && rolvex::LoadManager::instance()->isLoading; ++i) Frames(1);
  // The wait above is bounded at 600 frames, so a load that hangs shows up here as a wrong state.
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  EXPECT_FALSE(rolvex::LoadingController::instance()->isShowing());
  ASSERT_NE(fe(), nullptr);
  EXPECT_TRUE(testing_support::Shown("PlayButton"));
  EXPECT_EQ(prefs().GetString("TableTexture"), "Anniversary");
  EXPECT_EQ(prefs().GetString("BallTexture"), "Classic");
  EXPECT_EQ(prefs().GetInt("InAppRateGameMinGames"), 100);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "data.txt"));  // nothing was saved
}

TEST_F(StartUp, EveryStartIsCountedAndDefaultsAreWrittenOnlyWhenAbsent) {
  // Set after creation but before the first frame, so the first Start already finds the key and
  // must leave it alone.
  prefs().SetInt("RateGameNumGames", 5);
  Frames(2);
  Boot("desktop");
  Frames(2);
  EXPECT_EQ(prefs().GetInt("GameStarts"), 2);
  EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 5);
}

TEST_F(StartUp, TheStartCounterStopsAtItsTop) {
  // The first start is already counted by now, so it is the next boot that meets the maximum.
  // Adding one there would overflow a signed int.
  prefs().SetInt("GameStarts", std::numeric_limits<int>::max());
  Frames(2);
  Boot("desktop");
  Frames(2);
  EXPECT_EQ(prefs().GetInt("GameStarts"), std::numeric_limits<int>::max());
}

TEST_F(StartUp, NegativeSavedCountsReadAsZeroButTicketsAsTheyAre) {
  Frames(2);
  WriteSave(-7, -3, -50);
  Boot("desktop");
  Frames(2);
  // Only the ticket count may go below zero; the other two are raised to zero on the way in.
  EXPECT_EQ(ScoreManager::GetTickets(), -7);
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), 0);
  EXPECT_EQ(ScoreManager::GetHighScore(), 0);
}

TEST_F(StartUp, SavingWritesNegativeCountsAsZeroAndLoadingReplacesTheTotals) {
  Frames(2);
  ScoreManager::SetTickets(-4);
  ScoreManager::SetGamesPlayed(-1);
  ScoreManager::SetHighScore(900);
  flow().SaveGameData();
  const auto& stats = SaveLoadManager::instance().gameData().stats;
  // Saving applies the same rule: -4 tickets stay, while -1 games becomes 0.
  EXPECT_EQ(stats, rolvex::StatVO(-4, 0, 900));
  ScoreManager::SetTickets(1000);  // as during a game
  ScoreManager::SetHighScore(5000);
  flow().LoadGameData();
  // Loading overwrites and does not keep the better value: 1000 tickets fall back to -4, and the
  // 5000 high score to 900.
  EXPECT_EQ(ScoreManager::GetTickets(), -4);
  EXPECT_EQ(ScoreManager::GetHighScore(), 900);
}

TEST_F(StartUp, TheAudioSwitchPersistsAcrossRestartsAndSilencesTheSelectSound) {
  Frames(1);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->path = "Audio/select";
  flow().selectClip = clip;
  flow().PlaySelectSfx();
  ASSERT_EQ(audio().played().size(), 1u);
  EXPECT_EQ(audio().played()[0].clip, "Audio/select");
  GameFlow::EnableAudio(false);
  Boot("desktop");
  Frames(1);
  EXPECT_FALSE(GameFlow::IsAudioEnabled());
  EXPECT_EQ(prefs().GetInt("AudioDisabled"), 1);
  // Assigned again after the restart, so that the silence comes from the switch and not from a
  // clip that is not set.
  flow().selectClip = clip;
  flow().PlaySelectSfx();
  EXPECT_TRUE(audio().played().empty());
}

TEST_F(StartUp, ScreenFactorsComeFromThePixelSize) {
  Boot("desktop", 1280, 1920);
  EXPECT_FLOAT_EQ(GameFlow::GetGuiXScale(), 2.0f);
  EXPECT_NEAR(GameFlow::ScreenWidthOverHeight(), 0.6667f, 1e-4);
}

TEST_F(StartUp, EachRedeemedThemeItemCausesOneSaveOnLoad) {
  Frames(2);
  auto& data = SaveLoadManager::instance().gameData();
  data.AddItem("Ball-NatureDirt", true);
  data.AddItem("Table-Space", true);
  data.AddItem("Prize-prizes_ninja_claws", true);
  data.AddItem("Ball-NaturePebbles", true);  // a games-played reward: not in the list
  // Taken after the items are added, so the difference counts just the saves made by loading: one
  // for each of the three listed items, not one for the whole batch.
  const int before = SaveLoadManager::instance().saveCount();
  flow().LoadGameData();
  EXPECT_EQ(SaveLoadManager::instance().saveCount() - before, 3);
}

TEST_F(StartUp, CloseApplicationMessageQuitsAndFocusLiftsTheAudioPause) {
  Frames(1);
  engine::AudioListener::SetPause(true);
  // Losing focus leaves the pause in place; gaining it again lifts it.
  engine().SetApplicationFocus(false);
  EXPECT_TRUE(engine::AudioListener::pause());
  engine().SetApplicationFocus(true);
  EXPECT_FALSE(engine::AudioListener::pause());
  // Paused once more, because returning from an application pause is a separate route that must
  // lift it too.
  engine::AudioListener::SetPause(true);
  engine().SetApplicationPaused(false);
  EXPECT_FALSE(engine::AudioListener::pause());

  // The message is addressed by object name, and true means that it was delivered. The quit is
  // recorded as a request, so the test carries on.
  EXPECT_TRUE(engine::SendMessage("GameEngine", "CloseApplication", ""));
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace

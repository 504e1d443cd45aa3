/*
 * Drives sign-in, leaderboard posts, board views and cloud saves through the game's own entry
 * points and checks what a fake services backend recorded. Results stay pending until CompleteAll,
 * so a test can look at the state both before and after they arrive. Tests on the base fixture
 * script the fake first and then call Start with a device name. The fixtures for the post chain
 * and the cloud save derive from it and do the start in their own SetUp.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "flow/game_flow.h"
#include "state/game_state_manager.h"
#include "gameplay/ball_manager.h"
#include "gameplay/score_manager.h"
#include "persistence/save_load_manager.h"
#include "services/game_center.h"
#include "services/google_play.h"
#include "services/leaderboards.h"
#include "services/native_handler.h"
#include "support/fake_game_services.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using rolvex::BallManager;
using rolvex::Leaderboards;
using rolvex::GameCenter;
using rolvex::GooglePlay;
using rolvex::NativeHandler;
using rolvex::SaveLoadManager;
using rolvex::ScoreManager;
using testing_support::FakeGameServices;
using Post = FakeGameServices::Post;
using Names = std::vector<std::string>;

// Compared as a whole string, so even the two spaces after the first sentence count.
const char* const kPlayAlertBody =
    "There was a problem logging into Google Play Game Services.  Please check your internet connection and try "
    "again later.";
// Ends in a dot, so a short name such as HighScore can be appended to form the expected id.
const std::string kGc = "com.TalvorEntertainment.RolvexAnniversary.";

// Binary mode keeps the byte-order mark and line endings as stored, which the byte-for-byte
// comparisons rely on. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class GameServicesFixture : public testing_support::GameFixture {
 protected:
  // Left empty on purpose: booting here would issue the sign-in before the test has scripted the
  // fake.
  void SetUp() override {}
  // Starts the application on `device` with the fake services; the start's sign-in waits.
  void Start(const std::string& device) {
    // The lambda captures the fixture and not the pointer, so it hands over whichever fake
    // `services` holds when it runs. Tests that start twice replace the fake before the second
    // Start.
    configureBackends = [this](platform::Platform::Backends& b) { b.gameServices = services; };
    Boot(device);
    Frames(12);
    // The sound files are made at build time, outside the test resources: stand one in.
    auto select = std::make_shared<engine::AudioClip>();
    // This path is what SelectSounds looks for among the played clips.
    select->path = "Audio/select";
    rolvex::GameFlow::instance()->selectClip = select;
  }
  // Without a plugin the count is zero, so the check also works on a device that has none.
  int PluginCalls(const std::string& method) {
    if (!plugin()) return 0;
    return static_cast<int>(std::count_if(plugin()->calls().begin(), plugin()->calls().end(),
                                          [&](const auto& c) { return c.method == method; }));
  }
  // Counts over the whole playback record, so tests take a count before the action and compare the
  // difference.
  int SelectSounds() {
    return static_cast<int>(std::count_if(audio().played().begin(), audio().played().end(),
                                          [](const auto& p) { return p.clip == "Audio/select"; }));
  }
  std::shared_ptr<FakeGameServices> services = std::make_shared<FakeGameServices>();
};

// ---- sign-in ----

TEST_F(GameServicesFixture, TheSilentSignInAtStartLoadsTheCloudSaveOnlyWhenItSucceeds) {
  // Has to be set before the sign-in completes; Start already issues the request.
  services->silentSignInSucceeds = false;
  Start("android");
  // False stands for a silent request and true for an interactive one.
  EXPECT_EQ(services->signIns, std::vector<bool>{false});
  services->CompleteAll();
  EXPECT_FALSE(GooglePlay::IsSignedIn());
  EXPECT_TRUE(services->opens.empty());
  EXPECT_TRUE(plugin()->openDialogs().empty());  // a silent failure says nothing

  // A new fake starts with empty records, so the counts below belong to the second start alone.
  services = std::make_shared<FakeGameServices>();
  Start("android");
  EXPECT_TRUE(services->opens.empty());  // nothing before the result arrives
  services->CompleteAll();
  EXPECT_TRUE(GooglePlay::IsSignedIn());
  // One CompleteAll carried the whole sequence: the sign-in result led to the open, and the open
  // to a single read.
  EXPECT_EQ(services->opens, Names{"snapshot"});
  using S = platform::GameServices;
  EXPECT_EQ(services->openModes.front(), std::make_pair(S::DataSource::ReadCacheOrNetwork, S::ConflictPolicy::UseOriginal));
  EXPECT_EQ(services->reads, 1);
  EXPECT_TRUE(plugin()->openDialogs().empty());
  EXPECT_EQ(PluginCalls("_GooglePlayShowLoggedInWindow"), 0);
}

TEST_F(GameServicesFixture, AFailedInteractiveSignInShowsTheAlertWhenTheResultArrives) {
  services->silentSignInSucceeds = false;
  services->interactiveSignInSucceeds = false;
  Start("android");
  services->CompleteAll();
  const int sounds = SelectSounds();
  NativeHandler::instance()->GooglePlaySignIn();
  EXPECT_EQ(SelectSounds(), sounds + 1);
  EXPECT_EQ(services->signIns, (std::vector<bool>{false, true}));
  // The request is out but its result isn't in, so the alert must not be up yet.
  EXPECT_TRUE(plugin()->openDialogs().empty());
  services->CompleteAll();
  ASSERT_EQ(plugin()->openDialogs().size(), 1u);
  EXPECT_EQ(plugin()->openDialogs()[0].method, "_ShowAlert");
  EXPECT_EQ(plugin()->openDialogs()[0].args, (Names{"Google Play Game Services", kPlayAlertBody}));
  EXPECT_TRUE(services->posts.empty());
}

TEST_F(GameServicesFixture, AnInteractiveSignInOpensTheWindowPostsTheBoardsAndChecksThePrizes) {
  services->silentSignInSucceeds = false;
  Start("android");
  services->CompleteAll();
  // Opened while signed out, so the logged-out window comes first; the sign-in below then has to
  // bring up the logged-in one.
  GooglePlay::ShowWindow();
  EXPECT_EQ(PluginCalls("_GooglePlayShowLoggedOutWindow"), 1);
  ScoreManager::SetHighScore(1234);
  ScoreManager::myTickets = 7;
  ScoreManager::SetGamesPlayed(12);
  // The prize is in the data before the sign-in, so its unlock below must come from the check made
  // on signing in.
  SaveLoadManager::instance().gameData().AddItem("Prize-prizes_ninja_kaginawa", true);
  NativeHandler::instance()->GooglePlaySignIn();
  services->CompleteAll();
  EXPECT_EQ(PluginCalls("_GooglePlayShowLoggedInWindow"), 1);
  EXPECT_EQ(services->posts, (std::vector<Post>{{"gpgs.leaderboard.HighScore", 1234},
                                                {"gpgs.leaderboard.Tickets", 7},
                                                {"gpgs.leaderboard.Games", 12}}));
  EXPECT_EQ(services->unlocks, (Names{"gpgs.achievement.NinjaKaginawa"}));
  // The failed silent sign-in opened nothing, so this single open belongs to the interactive one.
  EXPECT_EQ(services->opens, Names{"snapshot"});
  EXPECT_TRUE(plugin()->openDialogs().empty());
}

TEST_F(GameServicesFixture, OffAndroidNoGooglePlayOperationReachesTheServices) {
  for (const char* device : {"iphone", "desktop"}) {
    services = std::make_shared<FakeGameServices>();
    services->SetSignedIn(true);  // even with a player signed in to the device's services
    Start(device);
    services->CompleteAll();
    // Game Center signs in during the iPhone start and is recorded by the same fake, so that entry
    // must go before the Google Play calls are judged.
    services->signIns.clear();
    GooglePlay::SignIn(false);
    GooglePlay::PostScore(5, "board");
    GooglePlay::UnlockAchievement("a");
    GooglePlay::ShowLeaderboards();
    GooglePlay::ShowAchievements();
    GooglePlay::SaveToCloud();
    GooglePlay::LoadFromCloud();
    EXPECT_FALSE(GooglePlay::IsSignedIn()) << device;
    EXPECT_TRUE(services->signIns.empty() && services->posts.empty() && services->unlocks.empty() &&
                services->views.empty() && services->opens.empty())
        << device;
    EXPECT_EQ(GooglePlay::GetLink("p", "s", "m", "c", "k"), "") << device;
  }
}

TEST_F(GameServicesFixture, TheMarketLinkCarriesTheEncodedReferrer) {
  Start("android");
  // Inside the referrer, = becomes %3D, & becomes %26 and a space becomes %20, so the market link
  // sees one parameter instead of several. The empty content argument still keeps its utm_content
  // key.
  EXPECT_EQ(GooglePlay::GetLink("com.TalvorEntertainment.Kelvar", "Rolvex Anniversary", "Banner", "", "Cross-Promo"),
            "market://details?id=com.TalvorEntertainment.Kelvar&referrer="
            "utm_source%3DRolvex%20Anniversary%26utm_medium%3DBanner%26utm_content%3D%26utm_campaign%3DCross-Promo");
}

TEST_F(GameServicesFixture, TheBoardViewsOpenOnlyForASignedInPlayer) {
  services->silentSignInSucceeds = false;
  Start("android");
  services->CompleteAll();
  NativeHandler::instance()->GooglePlayShowLeaderboards();
  NativeHandler::instance()->GooglePlayShowAchievements();
  EXPECT_TRUE(services->views.empty());
  services->SetSignedIn(true);
  NativeHandler::instance()->GooglePlayShowLeaderboards();
  rolvex::GameStateManager::myGameState = rolvex::GAME_STATE::GAME_OVER;
  NativeHandler::instance()->GooglePlayShowLeaderboards();
  NativeHandler::instance()->GooglePlayShowAchievements();
  // The signed-out calls left no entry. The first signed-in call opens the boards without an id;
  // the same call in the GAME_OVER state names the HighScore board.
  EXPECT_EQ(services->views, (Names{"boards:", "boards:gpgs.leaderboard.HighScore", "achievements"}));
}

TEST_F(GameServicesFixture, GameCenterSignsInAtStartAndChecksThePrizes) {
  Start("iphone");
  // Added while the sign-in is still pending, so the check that runs on its completion finds the
  // prize.
  SaveLoadManager::instance().gameData().AddItem("Prize-prizes_zombie_revolver", true);
  EXPECT_EQ(services->signIns, std::vector<bool>{false});
  services->CompleteAll();
  EXPECT_TRUE(GameCenter::IsAuthenticated());
  EXPECT_EQ(services->unlocks, (Names{kGc + "ZombieRevolver"}));
  EXPECT_TRUE(services->opens.empty());  // the snapshot belongs to the Android services
}

TEST_F(GameServicesFixture, GameCenterSignInTellsASignedOutPlayerWhereToSignIn) {
  services->silentSignInSucceeds = false;
  Start("iphone");
  services->CompleteAll();
  {
    // The inner scope ends this capture before the second one begins, keeping the first message
    // out of the later check.
    testing_support::LogCapture log;
    NativeHandler::instance()->SocialAuthenticate();
    // On this profile the alert is read from the log, with the title and body joined by a slash.
    EXPECT_NE(log.Text().find("Game Center / Could not sign into Game Center. Please check your internet connection "
                              "or try signing into the Game Center application."),
              std::string::npos)
        << log.Text();
  }
  services->SetSignedIn(true);
  testing_support::LogCapture log;
  NativeHandler::instance()->SocialAuthenticate();
  EXPECT_EQ(log.Text().find("Could not sign into Game Center"), std::string::npos);
}

TEST_F(GameServicesFixture, GameCenterEntryPointsActOnlyForAnAuthenticatedPlayer) {
  services->silentSignInSucceeds = false;
  Start("iphone");
  services->CompleteAll();
  NativeHandler::instance()->SocialShowLeaderboards();
  NativeHandler::instance()->SocialShowAchievements();
  EXPECT_TRUE(services->views.empty());
  services->SetSignedIn(true);
  const int sounds = SelectSounds();
  NativeHandler::instance()->SocialShowLeaderboards();
  NativeHandler::instance()->SocialShowAchievements();
  NativeHandler::instance()->SocialIssueChallenge();
  EXPECT_EQ(services->views, (Names{"boards:", "achievements"}));
  // All three entry points play the select sound, although the challenge adds nothing to the
  // views.
  EXPECT_EQ(SelectSounds(), sounds + 3);
}

// ---- the Game Center post chain ----

class PostChain : public GameServicesFixture {
 protected:
  // Starts from a signed-in player with an empty post record. The high score and games played feed
  // their own boards, while the score of 480 and the 6 tickets also go into the lifetime totals.
  void SetUp() override {
    Start("iphone");
    services->CompleteAll();
    services->posts.clear();
    ScoreManager::SetHighScore(900);
    ScoreManager::myTickets = 6;
    ScoreManager::SetGamesPlayed(3);
    ScoreManager::myScore = 480;
  }
};

TEST_F(PostChain, EachCompletionStartsTheNextPostAndTheLifetimeBoardsAddToTheEntry) {
  // Only ScoreTotal gets a stored entry: 10000 + 480 gives the 10480 posted below. TicketsTotal
  // has none, counts as zero and is posted as 6.
  services->boardScores[kGc + "ScoreTotal"] = {10000};
  Leaderboards::SubmitGameCenter();
  // Just the first post is out at this point, because the next one waits for its completion.
  EXPECT_EQ(services->posts, (std::vector<Post>{{kGc + "HighScore", 900}}));
  services->CompleteAll();
  EXPECT_EQ(services->posts, (std::vector<Post>{{kGc + "HighScore", 900},
                                                {kGc + "Tickets", 6},
                                                {kGc + "Games", 3},
                                                {kGc + "ScoreTotal", 10480},
                                                {kGc + "TicketsTotal", 6}}));
  // Each lifetime query asks for the local player's entry alone.
  EXPECT_EQ(services->scoreQueries, (std::vector<Names>{{"player-1"}, {"player-1"}}));
}

TEST_F(PostChain, FailedPostsDoNotStopTheChainAndItKeepsTheEndedGamesValues) {
  services->reportsSucceed = false;
  Leaderboards::SubmitGameCenter();
  // The chain is still on its first post here. The later posts must nevertheless carry 480 and 6,
  // so those values have to be taken when the chain starts and not read again along the way.
  ScoreManager::ResetScore();  // the next game has begun
  ScoreManager::myTickets = 0;
  services->CompleteAll();
  // Every report fails, yet all five boards are tried.
  ASSERT_EQ(services->posts.size(), 5u);
  EXPECT_EQ(services->posts[3], (Post{kGc + "ScoreTotal", 480}));
  EXPECT_EQ(services->posts[4], (Post{kGc + "TicketsTotal", 6}));
}

TEST_F(PostChain, APostSkippedForASignedOutPlayerEndsTheChain) {
  Leaderboards::SubmitGameCenter();
  // The HighScore post is already out, so signing out affects the one after it. A skipped post
  // brings no completion, and with nothing to trigger the next step the chain stops.
  services->SetSignedIn(false);
  services->CompleteAll();
  EXPECT_EQ(services->posts, (std::vector<Post>{{kGc + "HighScore", 900}}));
}

TEST_F(GameServicesFixture, OnAndroidOnlyTheThreeGooglePlayBoardsArePosted) {
  Start("android");
  services->CompleteAll();
  services->posts.clear();
  ScoreManager::SetHighScore(50);
  // Adds nothing on Android: the three posts counted below all come from the Google Play call.
  Leaderboards::SubmitGameCenter();
  Leaderboards::SubmitGooglePlay();
  services->CompleteAll();
  ASSERT_EQ(services->posts.size(), 3u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  for (const Post& p : services->posts) EXPECT_EQ(p.board.rfind("gpgs.leaderboard.", 0), 0u) << p.board;
  EXPECT_TRUE(services->scoreQueries.empty());
}

// ---- cloud save ----

class CloudSave : public GameServicesFixture {
 protected:
  // The sign-in and its first cloud load are finished before a test begins, so they can't mix with
  // what the test triggers.
  void SetUp() override {
    Start("android");
    services->CompleteAll();
  }
  std::string LocalFileText() {
    const std::string file = ReadFile(plugin()->filesDir() / "data.txt");
    // The save must already exist, since substr throws on text shorter than three bytes.
    return file.substr(3);  // after the byte-order mark
  }
  // A save text with these statistics, as another device would have committed it.
  std::string CloudText(int tickets, int games, int high) {
    // `data` refers to the live record and `keep` is a copy of it. The statistics are swapped in
    // only while the text is made, then the copy is put back, so the running game is unchanged.
    // Items stay as they are locally.
    auto& data = SaveLoadManager::instance().gameData();
    auto keep = data;
    data.stats = rolvex::StatVO(tickets, games, high);
    std::string text = SaveLoadManager::instance().GetEncryptedData("");
    data = keep;
    return text;
  }
  // Saves and also completes the resulting commit, so nothing of it is pending when a test puts
  // its own text into the snapshot.
  void Local(int tickets, int games, int high) {
    ScoreManager::SetTickets(tickets);
    ScoreManager::SetGamesPlayed(games);
    ScoreManager::SetHighScore(high);
    rolvex::GameFlow::instance()->SaveGameData();
    services->CompleteAll();
  }
  void SignInAgain() {
    // Drops the commits of earlier saves, so those left afterwards were caused by this sign-in.
    services->commits.clear();
    NativeHandler::instance()->GooglePlaySignIn();
    services->CompleteAll();
  }
};

TEST_F(CloudSave, EverySaveCommitsTheLocalSaveTextToTheSnapshot) {
  Local(77, 4, 300);
  ASSERT_EQ(services->commits.size(), 1u);
  EXPECT_EQ(services->commits[0], LocalFileText());
  // Position 0 limits the search to the start of the text; npos means that the commit doesn't
  // begin with the byte-order mark.
  EXPECT_EQ(services->commits[0].rfind("\xEF\xBB\xBF", 0), std::string::npos);
}

TEST_F(CloudSave, MoreGamesInTheCloudReplaceTheLocalFileByteForByte) {
  Local(500, 10, 3000);
  // 12 games beat the local 10, and the whole cloud record wins: tickets fall from 500 to 20 and
  // the high score from 3000 to 900.
  services->snapshot = CloudText(20, 12, 900);
  SignInAgain();
  EXPECT_EQ(LocalFileText(), services->snapshot);
  EXPECT_EQ(ScoreManager::GetTickets(), 20);
  EXPECT_EQ(ScoreManager::GetHighScore(), 900);
  EXPECT_TRUE(services->commits.empty());  // nothing of the list redeemed: no save follows the merge
}

TEST_F(CloudSave, ATieOrFewerGamesInTheCloudOverwriteTheSnapshotWithTheLocalText) {
  // 12 ties with the local count and 10 is below it. The far larger cloud tickets and high score
  // must not sway the choice.
  for (int cloudGames : {12, 10}) {
    Local(50, 12, 400);
    services->snapshot = CloudText(9999, cloudGames, 99999);
    const std::string local = LocalFileText();
    SignInAgain();
    EXPECT_EQ(LocalFileText(), local) << cloudGames;
    // This one commit is the local text going up to replace the losing snapshot.
    ASSERT_EQ(services->commits.size(), 1u) << cloudGames;
    EXPECT_EQ(services->commits[0], local) << cloudGames;
    EXPECT_EQ(ScoreManager::GetTickets(), 50) << cloudGames;
  }
}

TEST_F(CloudSave, AnEmptySnapshotOrFailedStepsChangeNothing) {
  Local(50, 3, 400);
  const std::string local = ReadFile(plugin()->filesDir() / "data.txt");
  // An empty snapshot isn't loaded, and it isn't overwritten with the local text either.
  services->snapshot = "";
  SignInAgain();
  EXPECT_TRUE(services->commits.empty());
  // 99 games would beat the local 3, so an unchanged file shows that the failed step stopped the
  // load.
  services->snapshot = CloudText(1, 99, 1);
  using Status = platform::GameServices::RequestStatus;
  // Each pass fails one step alone and restores it, so the open and the read are tested
  // separately.
  for (Status* failing : {&services->openStatus, &services->readStatus}) {
    *failing = Status::Failed;
    SignInAgain();
    *failing = Status::Success;
    EXPECT_EQ(ReadFile(plugin()->filesDir() / "data.txt"), local);
    EXPECT_EQ(ScoreManager::GetTickets(), 50);
  }
  // A commit needs an opened snapshot first, so a save with a failing open commits nothing.
  services->openStatus = Status::Failed;
  services->commits.clear();
  rolvex::GameFlow::instance()->SaveGameData();
  services->CompleteAll();
  EXPECT_TRUE(services->commits.empty());
}

TEST_F(CloudSave, EachRedeemedThemeItemAfterACloudWinSavesToTheSnapshotAgain) {
  Local(5, 1, 10);
  auto& data = SaveLoadManager::instance().gameData();
  auto keep = data;
  // 8 games against the local 1 make the cloud record win, which is what brings its redeemed items
  // into the game.
  data.stats = rolvex::StatVO(5, 8, 10);
  for (const char* key : {"Ball-NatureDirt", "Table-Space", "Prize-prizes_ninja_claws"}) data.AddItem(key, true);
  services->snapshot = SaveLoadManager::instance().GetEncryptedData("");
  data = keep;
  SignInAgain();
  // One save for each of the three redeemed items; a cloud win without such items leaves no commit
  // at all.
  EXPECT_EQ(services->commits.size(), 3u);
  EXPECT_EQ(ScoreManager::GetGamesPlayed(), 8);
}

TEST_F(CloudSave, NotSignedInNothingGoesToTheCloud) {
  services->SetSignedIn(false);
  // Removes the open made by the start's sign-in, so any entry left would come from the save or
  // the load below.
  services->opens.clear();
  Local(1, 1, 1);
  NativeHandler::instance()->GooglePlayCloudLoad();
  services->CompleteAll();
  EXPECT_TRUE(services->opens.empty());
}

}  // namespace

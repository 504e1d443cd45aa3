/*
 * Checks which achievements are unlocked at a game's end and for redeemed prizes, in what order
 * and under which platform ids. The two parameterised suites call the static rule functions with
 * hand-made input and compare ordered name lists, so a repeated or misplaced name fails.
 * AchievementChecks then boots a game on a fake service that records unlock requests, and follows
 * the same rules through stored preferences, the save record and the sign-in. There the service
 * has to be installed before the boot, and its pending requests completed before unlocks are
 * expected.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/game_flow.h"
#include "gameplay/score_manager.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/save_load_manager.h"
#include "services/achievements.h"
#include "support/fake_game_services.h"
#include "support/game_fixture.h"

namespace {

using rolvex::Achievements;
using rolvex::GameEndState;
using Names = std::vector<std::string>;

// Builds a state from a neutral start and applies the edits in order, so a case spells out only
// the values it is about.
GameEndState State(std::initializer_list<std::function<void(GameEndState&)>> edits) {
  GameEndState s;
  // A count of 1 or more would add Game_1 to the expected names of each case.
  s.gamesPlayed = 0;
  s.score = 10;  // not the zero-score game unless a case says so
  for (const auto& edit : edits) edit(s);
  return s;
}

struct GameEndCase {
  const char* what;
  GameEndState state;
  Names unlocks;
  // Cases that leave the two flags out still assert them: they must be 0 after the call.
  int onFireAfter = 0;
  int burningUpAfter = 0;
};

class GameEndRules : public ::testing::TestWithParam<GameEndCase> {};

TEST_P(GameEndRules, UnlockInRuleOrderAndRaiseTheStreakFlags) {
  // A copy, because GameEndUnlocks writes onFire and burningUp into the state it is given and the
  // parameter is const. The flag checks are meaningful only after that call.
  GameEndCase c = GetParam();
  EXPECT_EQ(Achievements::GameEndUnlocks(c.state), c.unlocks) << c.what;
  EXPECT_EQ(c.state.onFire, c.onFireAfter) << c.what;
  EXPECT_EQ(c.state.burningUp, c.burningUpAfter) << c.what;
}

// High scores must be exceeded, so 500 earns nothing, while game counts and the multiplier are
// reached: 600 games earn Game_600 and a multiplier of 5 earns Multiplier5. A streak of 3 to 5
// raises onFire; 6 raises burningUp instead but unlocks both names. When both flags are stored,
// onFire gives First_Fire and burningUp gives First_Fire and First_BurningUp, hence the repeated
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEndRules,
    ::testing::Values(
        GameEndCase{"nothing reached", State({}), {}},
        GameEndCase{"first game scoring 0", State({[](auto& s) { s.gamesPlayed = 1, s.score = 0; }}),
                    {"Game_1", "Score0"}},
        GameEndCase{"high score 1500", State({[](auto& s) { s.highScore = 1500; }}),
                    {"HighScore500", "HighScore1000"}},
        GameEndCase{"high score 500 is not above 500", State({[](auto& s) { s.highScore = 500; }}), {}},
        GameEndCase{"high score 2001", State({[](auto& s) { s.highScore = 2001; }}),
                    {"HighScore500", "HighScore1000", "HighScore2000"}},
        GameEndCase{"perfect flags", State({[](auto& s) { s.perfectBonus = s.perfect50 = s.perfect100 = 1; }}),
                    {"Perfect_Bonus", "Perfect_50", "Perfect_100"}},
        GameEndCase{"streak 3 sets on fire", State({[](auto& s) { s.streakCount = 3; }}), {"First_Fire"}, 1, 0},
        GameEndCase{"streak 5 sets on fire", State({[](auto& s) { s.streakCount = 5; }}), {"First_Fire"}, 1, 0},
        GameEndCase{"streak 2 sets nothing", State({[](auto& s) { s.streakCount = 2; }}), {}},
        GameEndCase{"streak 6 burns up at once", State({[](auto& s) { s.streakCount = 6; }}),
                    {"First_Fire", "First_BurningUp"}, 0, 1},
        GameEndCase{"stored flags repeat both unlocks", State({[](auto& s) { s.onFire = s.burningUp = 1; }}),
                    {"First_Fire", "First_Fire", "First_BurningUp"}, 1, 1},
        GameEndCase{"fruit ball", State({[](auto& s) { s.ball = "ExclusiveFruitOrange"; }}), {"BallOrange"}},
        GameEndCase{"zombie ball on the zombie table",
                    State({[](auto& s) { s.table = "Zombie", s.ball = "ZombieRIP"; }}), {"ZombieTableBall"}},
        GameEndCase{"zombie ball on another table", State({[](auto& s) { s.table = "Nature", s.ball = "ZombieRIP"; }}),
                    {}},
        GameEndCase{"saturn on the space table", State({[](auto& s) { s.table = "Space", s.ball = "SpaceSaturn"; }}),
                    {"SpaceTableBall"}},
        GameEndCase{"ninja ball on the ninja table",
                    State({[](auto& s) { s.table = "Ninja", s.ball = "NinjaRxaeFace"; }}), {"NinjaTableBall"}},
        GameEndCase{"600 games are cumulative", State({[](auto& s) { s.gamesPlayed = 600; }}),
                    {"Game_1", "Game_10", "Game_25", "Game_50", "Game_100", "Game_200", "Game_300", "Game_600"}},
        GameEndCase{"599 games", State({[](auto& s) { s.gamesPlayed = 599; }}),
                    {"Game_1", "Game_10", "Game_25", "Game_50", "Game_100", "Game_200", "Game_300"}},
        GameEndCase{"multiplier 5", State({[](auto& s) { s.multiplier = 5; }}), {"Multiplier5"}},
        GameEndCase{"multiplier 4", State({[](auto& s) { s.multiplier = 4; }}), {}},
        GameEndCase{"every kind at once keeps the table order",
                    State({[](auto& s) {
                      // Streak 4 gives First_Fire, 10 games give Game_1 and Game_10, and 1001
                      // passes both 500 and 1000 but not 2000. The expected list fixes the order
                      // of the groups, with the games before Score0 and the high scores after it.
                      s.perfect50 = 1, s.streakCount = 4, s.ball = "NatureLeaf", s.table = "Nature";
                      s.gamesPlayed = 10, s.score = 0, s.highScore = 1001, s.multiplier = 9;
                    }}),
                    {"Perfect_50", "First_Fire", "NatureTableBall", "Game_1", "Game_10", "Score0", "HighScore500",
                     "HighScore1000", "Multiplier5"},
                    1, 0}));

TEST(GameEndRulesClassic, TheClassicEditionKeepsOnlyItsOwnNamesAndIds) {
  // The flag is process-wide, so the three results are gathered while it is set and compared after
  // it has been cleared.
  rolvex::GameFlow::isClassic = true;
  GameEndState s = State({[](auto& st) {
    st.perfectBonus = 1, st.streakCount = 6, st.ball = "ExclusiveFruitApple", st.gamesPlayed = 1000, st.score = 0;
    st.highScore = 3000, st.multiplier = 9;
  }});
  const Names unlocks = Achievements::GameEndUnlocks(s);
  const std::string id = Achievements::GameCenterId("Game_1");
  // A predicate that accepts any key together with 5000 games would satisfy the prize rules tested
  // below, so the empty result shows that this edition applies none of them.
  const Names prizes = Achievements::PrizeUnlocks([](const std::string&) { return true; }, 5000);
  rolvex::GameFlow::isClassic = false;
  EXPECT_EQ(unlocks, (Names{"Perfect_Bonus", "First_Fire", "First_BurningUp", "Game_1", "Game_100", "Game_1000"}));
  EXPECT_EQ(id, "com.TalvorEntertainment.Rolvex.Game_1");
  EXPECT_TRUE(prizes.empty());
}

struct PrizeCase {
  const char* what;
  std::set<std::string> redeemed;  // item keys
  int games;
  Names unlocks;
};

class PrizeRules : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(PrizeRules, UnlockWhenEveryNamedItemIsRedeemed) {
  const PrizeCase& c = GetParam();
  // The rules ask about one item key at a time through this callback, so they can be tested
  // without a save record.
  auto redeemed = [&](const std::string& key) { return c.redeemed.count(key) != 0; };
  EXPECT_EQ(Achievements::PrizeUnlocks(redeemed, c.games), c.unlocks) << c.what;
}

const std::set<std::string> kFrogs = {"Prize-prizes_nature_frog_brown", "Prize-prizes_nature_frog_bumblebee",
                                      "Prize-prizes_nature_frog_green", "Prize-prizes_nature_frog_strawberry"};

std::set<std::string> Prizes(std::initializer_list<const char*> ids) {
  std::set<std::string> keys;
  // Adds the common start of the key: "nature_leaf_fig" becomes "Prize-prizes_nature_leaf_fig".
  for (const char* id : ids) keys.insert(std::string("Prize-prizes_") + id);
  return keys;
}

// Nine galaxies and nine nebulas. The helix nebula and the abel520 galaxy are left out because
// they are games-played rewards, at 100 and 600 games, and the rules count them by games.
std::set<std::string> AllSpacePrizes() {
  return Prizes({"space_galaxy_antannae", "space_galaxy_arp", "space_galaxy_clustermacs", "space_galaxy_m101",
                 "space_galaxy_m87", "space_galaxy_ngc3079", "space_galaxy_ngc3982", "space_galaxy_overlapmimics",
                 "space_galaxy_ringam", "space_nebula_byuss", "space_nebula_chandra", "space_nebula_dumbell",
                 "space_nebula_frame", "space_nebula_heart", "space_nebula_horsehead", "space_nebula_mosaic",
                 "space_nebula_orion", "space_nebula_phedres"});
}

// Where a set includes an item earned by playing, the games count stands in for it: 25 for the
// leaves, 2000 for the throwing weapons, 100 for the nebulas and 600 for the galaxies.
// SpacePrizes1 needs one space prize or 100 games, which is why it also appears at 1999 games with
// only ninja items redeemed. Some names differ from the item key, such as SpaceNebulaFlame for
// space_nebula_frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrizeRules,
    ::testing::Values(
        PrizeCase{"nothing redeemed", {}, 0, {}},
        PrizeCase{"the four frogs", kFrogs, 0, {"NatureFrogs"}},
        PrizeCase{"three frogs", Prizes({"nature_frog_brown", "nature_frog_green", "nature_frog_strawberry"}), 0, {}},
        PrizeCase{"99 games and no space prize", {}, 99, {}},
        PrizeCase{"100 games alone", {}, 100, {"SpacePrizes1"}},
        PrizeCase{"one nebula prize", Prizes({"space_nebula_orion"}), 0, {"SpaceNebulaOrion", "SpacePrizes1"}},
        PrizeCase{"saturn ball has no rule", {"Ball-SpaceSaturn"}, 0, {}},
        PrizeCase{"the dirt ball", {"Ball-NatureDirt"}, 0, {"NatureBallDirt"}},
        PrizeCase{"two of the three faces", {"Ball-ZombieFaceA", "Ball-ZombieFaceB"}, 0, {}},
        PrizeCase{"the three faces", {"Ball-ZombieFaceA", "Ball-ZombieFaceB", "Ball-ZombieFaceC"}, 0,
                  {"ZombieBallFaces"}},
        PrizeCase{"both leaves before 25 games", Prizes({"nature_leaf_fig", "nature_leaf_maple"}), 24, {}},
        PrizeCase{"both leaves at 25 games", Prizes({"nature_leaf_fig", "nature_leaf_maple"}), 25,
                  {"NatureLeafAll"}},
        PrizeCase{"throwing weapons at 1999 games",
                  Prizes({"ninja_kunai_a", "ninja_kunai_b", "ninja_shuriken_b", "ninja_throwing_spikes"}), 1999,
                  {"SpacePrizes1"}},
        PrizeCase{"throwing weapons at 2000 games",
                  Prizes({"ninja_kunai_a", "ninja_kunai_b", "ninja_shuriken_b", "ninja_throwing_spikes"}), 2000,
                  {"NinjaThrowingWeapons", "SpacePrizes1"}},
        PrizeCase{"every space prize at 100 games", AllSpacePrizes(), 100,
                  {"SpaceNebulaHorsehead", "SpaceNebulaFlame", "SpaceNebulaHeart", "SpaceNebulaDumbbell",
                   "SpaceNebulaOrion", "SpaceNebulaAll", "SpacePrizes1"}},
        PrizeCase{"every space prize at 600 games", AllSpacePrizes(), 600,
                  {"SpaceNebulaHorsehead", "SpaceNebulaFlame", "SpaceNebulaHeart", "SpaceNebulaDumbbell",
                   "SpaceNebulaOrion", "SpaceGalaxyAll", "SpaceNebulaAll", "SpacePrizesAll", "SpacePrizes1"}}));

// The checks against the services of a running game.
class AchievementChecks : public testing_support::GameFixture {
 protected:
  void Start(const std::string& device) {
    // Has to be set before Boot, or the game would start without the fake service.
    configureBackends = [this](platform::Platform::Backends& b) { b.gameServices = services; };
    Boot(device);
    Frames(12);
    // Answers the silent sign-in begun by the start, so a test that wants it to fail must set
    // silentSignInSucceeds before calling Start.
    services->CompleteAll();
  }
  // Shared with the running game, so the test can read the recorded unlocks while the game uses
  // the service.
  std::shared_ptr<testing_support::FakeGameServices> services =
      std::make_shared<testing_support::FakeGameServices>();
};

TEST_F(AchievementChecks, AStreakOfSixIsKeptAndRepeatsBothUnlocksAtLaterGameEnds) {
  Start("android");
  services->unlocks.clear();
  // No games and a score other than 0 keep Game_1 and Score0 out of the expected list.
  rolvex::ScoreManager::SetGamesPlayed(0);
  rolvex::ScoreManager::myScore = 10;
  Achievements::CheckGameEnd(6);
  EXPECT_EQ(services->unlocks, (Names{"gpgs.achievement.First_Fire", "gpgs.achievement.First_BurningUp"}));
  EXPECT_EQ(prefs().GetInt("BurningUp"), 1);
  // A streak of 6 leaves onFire at 0, and no key is stored for it.
  EXPECT_FALSE(prefs().HasKey("OnFire"));
  services->unlocks.clear();
  // The streak is 0 this time, so both names can come only from the stored BurningUp flag.
  Achievements::CheckGameEnd(0);
  EXPECT_EQ(services->unlocks, (Names{"gpgs.achievement.First_Fire", "gpgs.achievement.First_BurningUp"}));
}

TEST_F(AchievementChecks, TheCurrentBallAndTableAreReadThroughTheProtectedPreferences) {
  Start("android");
  rolvex::PlayerPrefsManager::SetSafeString("TableTexture", "Zombie");
  rolvex::PlayerPrefsManager::SetSafeString("BallTexture", "ZombieSkin");
  rolvex::ScoreManager::myScore = 10;
  services->unlocks.clear();
  Achievements::CheckGameEnd(0);
  EXPECT_EQ(services->unlocks, (Names{"gpgs.achievement.ZombieTableBall"}));
  // A hand-edited value reads as empty and earns nothing.
  prefs().SetString("BallTexture", "ZombieFlesh");
  // Drops the unlock recorded above. The table is still Zombie, so the changed ball alone has to
  // account for the empty result.
  services->unlocks.clear();
  Achievements::CheckGameEnd(0);
  EXPECT_TRUE(services->unlocks.empty());
}

TEST_F(AchievementChecks, SignedOutPlayersGetNoUnlocksButTheFlagsAreStillKept) {
  services->silentSignInSucceeds = false;
  Start("android");
  // A streak of 4 raises onFire. Storing it may not depend on the sign-in, or a signed-out player
  // would lose the flag.
  Achievements::CheckGameEnd(4);
  EXPECT_TRUE(services->unlocks.empty());
  EXPECT_EQ(prefs().GetInt("OnFire"), 1);
}

TEST_F(AchievementChecks, OnIPhoneTheGameCenterIdsAreUnlocked) {
  Start("iphone");
  // One game earns Game_1 and nothing more, and the score of 5 avoids Score0, so the single id
  // shows the iPhone form in place of the gpgs one.
  rolvex::ScoreManager::SetGamesPlayed(1);
  rolvex::ScoreManager::myScore = 5;
  services->unlocks.clear();
  Achievements::CheckGameEnd(0);
  EXPECT_EQ(services->unlocks, (Names{"com.TalvorEntertainment.RolvexAnniversary.Game_1"}));
}

TEST_F(AchievementChecks, ThePrizeCheckReadsTheSaveRecordAndRunsAtSignIn) {
  services->silentSignInSucceeds = true;
  // Repeats the steps of Start by hand, because the items have to be added between the frames and
  // CompleteAll. Start would complete the sign-in, and with it the prize check, before the frogs
  // were in the record.
  configureBackends = [this](platform::Platform::Backends& b) { b.gameServices = services; };
  Boot("android");
  Frames(12);
  auto& data = rolvex::SaveLoadManager::instance().gameData();
  for (const auto& key : kFrogs) data.AddItem(key, true);
  services->CompleteAll();  // the silent sign-in of the start
  // The list was not cleared, so it also shows that nothing else was unlocked since the boot.
  EXPECT_EQ(services->unlocks, (Names{"gpgs.achievement.NatureFrogs"}));
}

}  // namespace

/*
 * Works out which achievements the player has earned and reports them to Game Center and Google
 * Play. CheckGameEnd and CheckPrizes gather preferences, scores and save data, pass them to
 * GameEndUnlocks and PrizeUnlocks, which compare them with fixed rules and return names, and send
 * each name through Unlock. No record is kept here of names already sent, so a condition that
 * still holds is submitted again at the next check. The on-fire and burning-up flags are written
 * back to the preferences, so a streak reached once keeps counting in later games.
 */
#include "services/achievements.h"

#include <algorithm>

#include "state/edition.h"
#include "gameplay/score_manager.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/game_center.h"
#include "services/google_play.h"

namespace rolvex {

namespace {

using Names = std::vector<std::string>;

bool OneOf(const std::string& value, const Names& options) {
  return std::find(options.begin(), options.end(), value) != options.end();
}

// ---- game end ----

struct TableRule {
  const char* name;
  const char* table;
  // Any one of these balls is enough, as long as the table matches too.
  Names balls;
};

// The function-local static is built on the first call and kept for the whole run, so the returned
// reference stays valid and nothing depends on the initialization order between source files.
const std::vector<TableRule>& TableRules() {
  static const std::vector<TableRule> rules = {
      {"ZombieTableBall", "Zombie",
       {"ZombieBrains", "ZombieBullets", "ZombieEyeball", "ZombieFaceA", "ZombieFaceB", "ZombieFaceC",
        "ZombieFirstAidKit", "ZombieFlesh", "ZombieRIP", "ZombieSkin"}},
      {"NatureTableBall", "Nature",
       {"NatureDirt", "NatureFlowers", "NatureGrass", "NatureLeaf", "NaturePebbles", "NatureStone", "NatureTreebark",
        "NatureWater"}},
      {"SpaceTableBall", "Space",
       {"SpaceEarth", "SpaceJupiter", "SpaceMars", "SpaceMercury", "SpaceNeptune", "SpacePluto", "SpaceSaturn",
        "SpaceUranus", "SpaceVenus"}},
      {"NinjaTableBall", "Ninja",
       {"NinjaActorsA", "NinjaActorsB", "NinjaBansenshukai", "NinjaRxaeFace", "NinjaChainmail", "NinjaKanjiRed",
        "NinjaKumawakamaru", "NinjaKuniyoshi", "NinjaNinpiden", "NinjaSuma"}},
  };
  return rules;
}

struct GamesRule {
  int games;
  bool classic;  // the Classic edition has it too
};
// The number is both the threshold and the end of the achievement's name: {10, false} gives
// Game_10 from ten games on, outside the Classic edition only. Changing a number therefore changes
// the name that is submitted as well.
constexpr GamesRule kGamesRules[] = {{1, true},      {10, false},    {25, false},    {50, false},   {100, true},
                                     {200, false},   {300, false},   {600, false},   {1000, true},  {1250, false},
                                     {10000, true},  {100000, true}, {1000000, true}};

// ---- prizes ----

struct PrizeRule {
  const char* name;
  Names prizes;  // prize ids: item "Prize-prizes_" + id
  Names balls;   // ball ids: item "Ball-" + id
  // Least number of games played; 0 asks for none. Together with gamesOrAnyPrize a 0 would meet
  // the rule at once, whatever has been redeemed.
  int games = 0;
  // Met by the games alone, or by any one of the prizes.
  bool gamesOrAnyPrize = false;
};

// Keeps the order and any duplicates; an id listed twice is merely looked up twice and does not
// change whether a rule is met.
Names Concat(const Names& a, const Names& b) {
  Names out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

const std::vector<PrizeRule>& PrizeRules() {
  // The id families are shared between the rule for one family and the combined rules, so an edit
  // here reaches several achievements: a frog added to this list would be required by NatureFrogs
  // and by NaturePrizesAll.
  static const Names frogs = {"nature_frog_brown", "nature_frog_bumblebee", "nature_frog_green",
                              "nature_frog_strawberry"};
  static const Names zenRocks = {"nature_zen_rocks_a", "nature_zen_rocks_b", "nature_zen_rocks_c"};
  static const Names galaxies = {"space_galaxy_antannae",  "space_galaxy_arp",     "space_galaxy_clustermacs",
                                 "space_galaxy_m101",      "space_galaxy_m87",     "space_galaxy_ngc3079",
                                 "space_galaxy_ngc3982",   "space_galaxy_overlapmimics", "space_galaxy_ringam"};
  // Each id becomes part of a save key, so respelling one here makes its rules look up a different
  // item.
  static const Names nebulae = {"space_nebula_byuss",     "space_nebula_chandra", "space_nebula_dumbell",
                                "space_nebula_frame",     "space_nebula_heart",   "space_nebula_horsehead",
                                "space_nebula_mosaic",    "space_nebula_orion",   "space_nebula_phedres"};
  // Entries that stop after the two lists keep the defaults of no games requirement and all
  // conditions needed. The fourth value is the games count and the fifth switches to the
  // games-or-any-prize reading.
  static const std::vector<PrizeRule> rules = [] {
    std::vector<PrizeRule> r = {
        {"NinjaKaginawa", {"ninja_kaginawa"}, {}},
        {"NinjaShinobi", {"ninja_shinobi_gi", "ninja_shinobi_mask", "ninja_shinobi_tabi_boots"}, {}},
        {"NinjaSais", {"ninja_sais_a", "ninja_sais_b"}, {}},
        {"NinjaSwords",
         {"ninja_sword_gatana_a", "ninja_sword_gatana_b", "ninja_sword_kodachi", "ninja_sword_wakizashi"},
         {}},
        {"NatureFrogs", frogs, {}},
        {"NatureZenRocks", zenRocks, {}},
        {"ZombieBackpacks", {"zombie_backpack_a", "zombie_backpack_b"}, {}},
        {"ZombieBaseballBat", {"zombie_baseball_bat"}, {}},
        {"ZombieFood", {"zombie_bottled_water", "zombie_emergency_food"}, {}},
        {"ZombieFlashlights", {"zombie_flashlight_a", "zombie_flashlight_b"}, {}},
        {"ZombieJack",
         {"zombie_folding_shovel", "zombie_rope", "zombie_multi_tool", "zombie_survival_knife",
          "zombie_swissarmy_knife", "zombie_waterproof_matches"},
         {}},
        {"ZombieOldShotgun", {"zombie_shotgun_old"}, {}},
        {"ZombieCombatShotgun", {"zombie_shotgun_combat"}, {}},
        {"ZombieRevolver", {"zombie_revolver"}, {}},
        {"ZombiePaperTowel", {"zombie_paper_towels"}, {}},
        {"ZombiePipeBomb", {"zombie_pipe_bomb"}, {}},
        {"ZombieSOS", {"zombie_emergency_kit", "zombie_emergency_radios", "zombie_flare_gun"}, {}},
        {"NatureBallDirt", {}, {"NatureDirt"}},
        {"NatureBallFlower", {}, {"NatureFlowers"}},
        {"NatureBallGrass", {}, {"NatureGrass"}},
        {"NatureBallStone", {}, {"NatureStone"}},
        {"NatureBallTreebark", {}, {"NatureTreebark"}},
        {"NatureBallWater", {}, {"NatureWater"}},
        // There is no achievement for the Saturn ball.
        {"SpaceBallMercury", {}, {"SpaceMercury"}},
        {"SpaceBallVenus", {}, {"SpaceVenus"}},
        {"SpaceBallEarth", {}, {"SpaceEarth"}},
        {"SpaceBallMars", {}, {"SpaceMars"}},
        {"SpaceBallJupiter", {}, {"SpaceJupiter"}},
        {"SpaceBallUranus", {}, {"SpaceUranus"}},
        {"SpaceBallNeptune", {}, {"SpaceNeptune"}},
        {"SpaceBallPluto", {}, {"SpacePluto"}},
        {"ZombieBallBrain", {}, {"ZombieBrains"}},
        {"ZombieBallBullets", {}, {"ZombieBullets"}},
        {"ZombieBallEyeball", {}, {"ZombieEyeball"}},
        {"ZombieBallFaces", {}, {"ZombieFaceA", "ZombieFaceB", "ZombieFaceC"}},
        {"ZombieBallFlesh", {}, {"ZombieFlesh"}},
        {"ZombieBallRIP", {}, {"ZombieRIP"}},
        {"ZombieBallSkin", {}, {"ZombieSkin"}},
        {"NinjaBallChainmail", {}, {"NinjaChainmail"}},
        {"SpaceNebulaHorsehead", {"space_nebula_horsehead"}, {}},
        {"SpaceNebulaFlame", {"space_nebula_frame"}, {}},
        {"SpaceNebulaHeart", {"space_nebula_heart"}, {}},
        {"SpaceNebulaDumbbell", {"space_nebula_dumbell"}, {}},
        {"SpaceNebulaOrion", {"space_nebula_orion"}, {}},
        {"NinjaThrowingWeapons", {"ninja_kunai_a", "ninja_kunai_b", "ninja_shuriken_b", "ninja_throwing_spikes"}, {},
         2000},
        {"NinjaWeaponsAll",
         {"ninja_claws", "ninja_kunai_a", "ninja_kunai_b", "ninja_kusarigama_a", "ninja_kyosetsu_shoge_hook",
          "ninja_kyosetsu_shoge_hook_b", "ninja_mariki_gusari", "ninja_sais_a", "ninja_sais_b", "ninja_shuriken_b",
          "ninja_sword_gatana_a", "ninja_sword_gatana_b", "ninja_sword_kodachi", "ninja_sword_wakizashi"},
         {},
         2000},
        {"NatureLeafAll", {"nature_leaf_fig", "nature_leaf_maple"}, {}, 25},
        {"ZombieWeapons", {"zombie_baseball_bat", "zombie_folding_shovel", "zombie_machete", "zombie_sledgehammer"},
         {}},
        {"NaturePrizesAll", Concat(Concat(frogs, {"nature_leaf_fig", "nature_leaf_maple"}), zenRocks), {}, 25},
        {"ZombieGuns", {"zombie_flare_gun", "zombie_shotgun_combat", "zombie_shotgun_old", "zombie_revolver"}, {}},
        {"SpaceGalaxyAll", galaxies, {}, 600},
        {"SpaceNebulaAll", nebulae, {}, 100},
        // Every condition of the two above: all their prizes, and the larger of their game counts.
        {"SpacePrizesAll", Concat(galaxies, nebulae), {}, 600},
        {"SpacePrizes1", Concat(galaxies, nebulae), {}, 100, true},
        {"ZombiePrizesAll",
         {"zombie_backpack_a",      "zombie_backpack_b",       "zombie_baseball_bat",     "zombie_bottled_water",
          "zombie_emergency_food",  "zombie_emergency_kit",    "zombie_emergency_radios", "zombie_flare_gun",
          "zombie_flashlight_a",    "zombie_flashlight_b",     "zombie_folding_shovel",   "zombie_machete",
          "zombie_multi_tool",      "zombie_paper_towels",     "zombie_pipe_bomb",        "zombie_revolver",
          "zombie_rope",            "zombie_shotgun_combat",   "zombie_shotgun_old",      "zombie_sledgehammer",
          "zombie_survival_knife",  "zombie_swissarmy_knife",  "zombie_waterproof_matches"},
         {},
         1000},
    };
    return r;
  }();
  return rules;
}

// Turns the rule's ids into item keys and asks the callback about each until the outcome is
// settled. The games count is tested first, so NatureLeafAll at 24 games fails without a lookup;
// from 25 games on it needs both leaf prizes.
bool Met(const PrizeRule& rule, const Achievements::IsRedeemed& redeemed, int gamesPlayed) {
  auto prize = [&](const std::string& id) { return redeemed("Prize-prizes_" + id); };
  auto ball = [&](const std::string& id) { return redeemed("Ball-" + id); };
  // SpacePrizes1 takes this path: 100 games are enough with nothing redeemed, and so is a single
  // galaxy or nebula after 3 games. The ball list is not consulted here, so a rule with this flag
  // cannot depend on balls.
  if (rule.gamesOrAnyPrize) {
    return gamesPlayed >= rule.games || std::any_of(rule.prizes.begin(), rule.prizes.end(), prize);
  }
  // std::all_of is true for an empty list, so a rule that names only balls passes the prize half
  // unasked: NatureBallDirt comes down to the one key Ball-NatureDirt.
  return gamesPlayed >= rule.games && std::all_of(rule.prizes.begin(), rule.prizes.end(), prize) &&
         std::all_of(rule.balls.begin(), rule.balls.end(), ball);
}

}  // namespace

// Works from the state it is given plus the edition, and does not touch preferences or services
// itself. It raises s.onFire and s.burningUp in place, which is how CheckGameEnd learns that they
// have to be stored. The result follows the order of the checks and may hold a name twice.
std::vector<std::string> Achievements::GameEndUnlocks(GameEndState& s) {
  const bool classic = Edition::isClassic;
  Names out;
  if (s.perfectBonus >= 1) out.push_back("Perfect_Bonus");
  if (s.perfect50 >= 1) out.push_back("Perfect_50");
  if (s.perfect100 >= 1) out.push_back("Perfect_100");
  // A streak of 3 to 5 raises onFire and one of 6 or more raises burningUp alone. A shorter streak
  // clears neither, so a flag loaded as 1 still counts.
  if (s.streakCount >= 3 && s.streakCount <= 5) s.onFire = 1;
  if (s.onFire >= 1) out.push_back("First_Fire");
  if (s.streakCount >= 6) s.burningUp = 1;
  // Burning up includes being on fire: a streak of 7 with onFire still 0 earns First_Fire through
  // this branch. When both flags are up, First_Fire is listed twice.
  if (s.burningUp >= 1) {
    out.push_back("First_Fire");
    out.push_back("First_BurningUp");
  }
  if (!classic) {
    if (s.ball == "ExclusiveFruitApple") out.push_back("BallApple");
    if (s.ball == "ExclusiveFruitOrange") out.push_back("BallOrange");
    if (s.ball == "ExclusiveFruitWatermelon") out.push_back("BallWatermelon");
    for (const TableRule& rule : TableRules()) {
      // Both halves must match: the NatureLeaf ball earns NatureTableBall on the Nature table and
      // nothing from these rules on the Space table.
      if (s.table == rule.table && OneOf(s.ball, rule.balls)) out.push_back(rule.name);
    }
  }
  for (const GamesRule& rule : kGamesRules) {
    // Lists every threshold reached, not just the highest. At 120 games the Classic edition gets
    // Game_1 and Game_100, while the other one also gets Game_10, Game_25 and Game_50.
    if ((rule.classic || !classic) && s.gamesPlayed >= rule.games) out.push_back("Game_" + std::to_string(rule.games));
  }
  if (!classic) {
    if (s.score == 0) out.push_back("Score0");
    // Strictly above the round number in the name.
    for (int threshold : {500, 1000, 2000}) {
      // A high score of exactly 1000 gives only HighScore500; 1001 adds HighScore1000.
      if (s.highScore > threshold) out.push_back("HighScore" + std::to_string(threshold));
    }
    if (s.multiplier >= 5) out.push_back("Multiplier5");
  }
  return out;
}

// Takes the lookup as a callback, so the rules need only a yes or no per item key and not the save
// data itself. Rules overlap and are judged independently: redeeming space_nebula_orion alone
// meets both SpaceNebulaOrion and SpacePrizes1.
std::vector<std::string> Achievements::PrizeUnlocks(const IsRedeemed& redeemed, int gamesPlayed) {
  Names out;
  // The Classic edition has its own prize catalogue and rules, which this edition does not carry.
  if (Edition::isClassic) return out;
  for (const PrizeRule& rule : PrizeRules()) {
    if (Met(rule, redeemed, gamesPlayed)) out.push_back(rule.name);
  }
  return out;
}

// Only the streak comes from the caller; the rest is read from the preferences and ScoreManager.
// The finished game's score, high score and games count must therefore be up to date there before
// this is called.
void Achievements::CheckGameEnd(int streakCount) {
  auto& prefs = platform::Platform::prefs();
  GameEndState state;
  state.perfectBonus = prefs.GetInt(prefkeys::kPerfectBonus);
  state.perfect50 = prefs.GetInt(prefkeys::kPerfect50);
  state.perfect100 = prefs.GetInt(prefkeys::kPerfect100);
  state.onFire = prefs.GetInt(prefkeys::kOnFire);
  state.burningUp = prefs.GetInt(prefkeys::kBurningUp);
  state.streakCount = streakCount;
  state.ball = PlayerPrefsManager::GetSafeString(prefkeys::kBallTexture);
  state.table = PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture);
  state.gamesPlayed = ScoreManager::GetGamesPlayed();
  state.score = ScoreManager::GetScore();
  state.highScore = ScoreManager::GetHighScore();
  state.multiplier = ScoreManager::GetMultiplier();
  // Copied before GameEndUnlocks runs, because that call overwrites the flags in the same state
  // object.
  const int onFireBefore = state.onFire, burningUpBefore = state.burningUp;
  const Names names = GameEndUnlocks(state);
  // Once raised the flags stay 1, so later checks repeat these unlocks.
  if (state.onFire != onFireBefore) prefs.SetInt(prefkeys::kOnFire, 1);
  // Written only on a change, so a game that raises nothing new leaves the stored flags alone.
  if (state.burningUp != burningUpBefore) prefs.SetInt(prefkeys::kBurningUp, 1);
  for (const std::string& name : names) Unlock(name);
}

// The lambda borrows the save data by reference, which holds because PrizeUnlocks calls it only
// before returning and does not keep it.
void Achievements::CheckPrizes() {
  const GameDataVO& data = SaveLoadManager::instance().gameData();
  const Names names =
      PrizeUnlocks([&data](const std::string& key) { return data.GetItemState(key); }, ScoreManager::GetGamesPlayed());
  for (const std::string& name : names) Unlock(name);
}

// Both services are told on each call, with no check for earlier unlocks. The shared name is
// translated separately for each, since their ids are formed in different ways.
void Achievements::Unlock(const std::string& name) {
  GameCenter::SubmitAchievement(GameCenterId(name));
  GooglePlay::UnlockAchievement(GooglePlayId(name));
}

// The id is the edition's prefix followed by the name, so renaming a rule in the tables above also
// changes the id sent to Game Center.
std::string Achievements::GameCenterId(const std::string& name) {
  const auto& settings = platform::BuildSettings::Get();
  return (Edition::isClassic ? settings.gameCenterPrefixClassic : settings.gameCenterPrefix) + name;
}

// These ids cannot be derived from the name and come from a table in the build settings. A name
// without an entry yields an empty string, which Unlock passes on as it is, so a new rule needs an
// entry there too.
std::string Achievements::GooglePlayId(const std::string& name) {
  const auto& ids = platform::BuildSettings::Get().googlePlayAchievements;
  auto it = ids.find(name);
  return it == ids.end() ? std::string() : it->second;
}

}  // namespace rolvex

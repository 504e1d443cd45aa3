/*
 * Plays whole games without a window and checks what each run leaves behind: printed lines,
 * preferences, rendered sound, the analytics log and the game-services database. Each test gives
 * the program a temporary data folder, lets it finish and only then reads the files, so nothing is
 * read while it is being written. A fixed seed makes the runs repeatable, which lets the tests
 * expect exact event sequences and scores that match between runs. Preferences and saves carry
 * over between runs in one folder, so tests share a folder only when that is what they check.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/wav_file.h"
#include "support/game_fixture.h"
#include "support/program_run.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunGame;
using testing_support::StoredInt;

TEST(HeadlessRun, StartsTheFrontEndCountsEachStartAndSavesNothing) {
  testing_support::TempDir data;
  // Both starts use the same folder, so the stored count must go from 1 to 2. The run only reaches
  // the front end and plays no game, hence no save file.
  const std::string args = "--headless --frames 120 --seed 5 --data-dir " + data.path().string();
  for (int start = 1; start <= 2; ++start) {
    ProgramRun run = RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Game state LOAD -> FE"), std::string::npos) << run.output;
    EXPECT_EQ(StoredInt(data.path() / "preferences.db", "GameStarts"), start);
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "data.txt"));
}

// The whole sound of a seeded game as a player hears it: launches, rolls, jingles, bonuses,
// explosions and the music under them. The mix keeps its headroom: no sample reaches full scale.
TEST(HeadlessRun, ARenderedGameMixNeverReachesFullScale) {
  testing_support::TempDir data;
  for (int seed : {8, 5}) {
    const auto wav = data.path() / ("game" + std::to_string(seed) + ".wav");
    ProgramRun run = RunGame("--headless --autoplay 1 --seed " + std::to_string(seed) + " --data-dir " +
                             (data.path() / std::to_string(seed)).string() + " --audio-out " + wav.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(wav, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto pcm = engine::DecodeWav(bytes, &why);
    ASSERT_TRUE(pcm) << why;
    // Two bytes make one sample, and samples of all channels are counted together. The check below
    // therefore asks for more than 220500 samples.
    const std::size_t count = pcm->samples.size() / 2;
    ASSERT_GT(count, 44100u * 5) << "a game lasts longer than that";
    int peak = 0, atFullScale = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      // Samples are 16-bit little-endian: the low byte is taken unsigned and the high byte carries
      // the sign. Bytes FF 7F give 127 * 256 + 255 = 32767, and 00 80 give -128 * 256 + 0 =
      // -32768. Reading the low byte as signed would shift every sample whose low byte is 128 or
      // more by 256.
      const auto lo = static_cast<unsigned char>(pcm->samples[2 * i]);
      const auto hi = static_cast<signed char>(pcm->samples[2 * i + 1]);
      const int v = hi * 256 + lo;
      peak = std::max(peak, std::abs(v));
      // Both -32767 and -32768 count as full scale, so the two polarities are treated alike.
      atFullScale += v >= 32767 || v <= -32767;
      // Summed as double because a single square can reach 2^30, and two of those already overflow
      // an int.
      sum += static_cast<double>(v) * v;
    }
    EXPECT_EQ(atFullScale, 0) << "seed " << seed << ": the mix clips";
    // The highest peak that passes is 31783. The RMS check below sets the opposite bound, about
    // 983 of 32768, so a silent file cannot pass for a clean mix.
    EXPECT_LT(peak, 32767 * 0.97) << "seed " << seed << ": the mix leaves no headroom";
    EXPECT_GT(std::sqrt(sum / count) / 32768.0, 0.03) << "seed " << seed << ": the game is nearly silent";
  }
}

TEST(HeadlessRun, PhoneProfilesStartToo) {
  for (const char* device : {"android", "iphone"}) {
    testing_support::TempDir data;
    ProgramRun run = RunGame(std::string("--headless --frames 30 --device ") + device + " --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Game state LOAD -> FE"), std::string::npos) << run.output;
  }
}

TEST(HeadlessRun, BadOptionsAreRefusedWithAMessage) {
  ProgramRun run = RunGame("--device toaster");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("device"), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(HeadlessRun, AutoplayPrintsALinePerGameAndReplaysWithTheSameSeed) {
  // Separate folders, so the second run does not start from the first one's save and counters.
  testing_support::TempDir first, second;
  ProgramRun a = RunGame("--headless --autoplay 3 --seed 11 --data-dir " + first.path().string());
  ProgramRun b = RunGame("--headless --autoplay 3 --seed 11 --data-dir " + second.path().string());
  ASSERT_EQ(a.exitCode, 0) << a.output;
  // Keeps just the lines that start with "game " or "summary:", since other output, such as the
  // folder's path, may differ between two equal runs. An rfind from position 0 can match only at
  // the start of the line.
  auto gameLines = [](const std::string& out) {
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("game ", 0) == 0 || line.rfind("summary:", 0) == 0) lines += line + "\n";
    return lines;
  };
  const std::string linesA = gameLines(a.output);
  // Three game lines and one summary.
  EXPECT_EQ(std::count(linesA.begin(), linesA.end(), '\n'), 4) << a.output;
  EXPECT_NE(linesA.find("game 3: score "), std::string::npos) << linesA;
  EXPECT_EQ(linesA, gameLines(b.output));
}

TEST(HeadlessRun, AutoplayCanLeaveItsLastGameForTheMainMenu) {
  testing_support::TempDir data;
  ProgramRun run = RunGame("--headless --autoplay 1 --autoplay-then-menu --seed 11 --log-level info --data-dir " +
                           data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The summary serves as a marker: the search for the front end begins there, so the same change
  // logged at program start cannot be mistaken for the return to the menu.
  const auto summary = run.output.find("summary: 1 games");
  ASSERT_NE(summary, std::string::npos) << run.output;
  // The game-over screen's main-menu button leads to the front end, where the run ends.
  const auto toFrontEnd = run.output.find("Game state LOAD -> FE", summary);
  ASSERT_NE(toFrontEnd, std::string::npos) << run.output;
  // Searching from one character past the match skips it but finds any later state change, which
  // would mean the run went on after reaching the menu.
  EXPECT_EQ(run.output.find("Game state", toFrontEnd + 1), std::string::npos) << run.output;
}

}  // namespace

namespace {

TEST(HeadlessRun, APhoneRunLogsItsGamesAndTakesTheRemoteRateValue) {
  testing_support::TempDir data;
  {
    // The inner block closes the stream, and so flushes the file, before the game starts and reads
    // it.
    std::ofstream config(data.path() / "remote-config.json");
    config << R"({"InAppRateGameMinGames": 50})";
  }
  ProgramRun run = RunGame("--headless --device android --autoplay 2 --seed 3 --data-dir " + data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("game 2: score "), std::string::npos) << run.output;

  // Event names in the order logged. A screen view is stored with the prefix "screen " and its
  // screen name, so it cannot be confused with an event of the same name.
  std::vector<std::string> names;
  int unlocks = 0;
  std::ifstream log(data.path() / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    // With exceptions turned off, a malformed line comes back as a discarded value, and the next
    // check can then print the line.
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(entry.is_discarded()) << line;
    // A game over the high-score mark and the achievements it earns add their own reports; the
    // sequence below is about the rest.
    if (entry["name"] == "unlock_achievement") ++unlocks;
    else if (entry["name"] == "screen_view") names.push_back("screen " + entry["parameters"].value("screen_name", ""));
    else if (entry["name"] != "high_score") names.push_back(entry.value("name", ""));
    if (entry["name"] == "post_score") EXPECT_TRUE(entry["parameters"]["score"].is_number_integer()) << line;
  }
  // The main menu is reported as a screen when it shows, then Play starts the level. The first
  // game reaches the first games-played milestone: its reward view comes before the
  // game-over screen; the second game goes straight to the game-over screen.
  const std::string start = "screen [Android] RXAE - StartGame", over = "screen [Android] RXAE - GameOverScreen";
  // Each game ends with "Game", "post_score", "level_end". level_start appears once for two games:
  // the second begins from the game-over screen with Panel_HUD and no new level_start.
  const std::vector<std::string> expected = {
      "screen Panel_MainMenu", "level_start", "screen Panel_HUD", start, "screen Panel_GP", over, "Game", "post_score", "level_end",
      "screen Panel_HUD", "screen Panel_GameOver", "screen Panel_HUD", start, "screen Panel_GameOver", over,
      "Game", "post_score", "level_end"};
  EXPECT_EQ(names, expected);
  EXPECT_GT(unlocks, 0) << "the first games earn achievements";
  // The 50 comes from the file written above, so the remote value must have reached the stored
  // preferences, not just the running game.
  EXPECT_EQ(StoredInt(data.path() / "preferences.db", "InAppRateGameMinGames"), 50);
}

// Returns the first column of each row as text, in the order the query gives. Numbers are
// converted too, so a score of 3 is compared as "3", and NULL becomes an empty string. If the
// database cannot be opened or the query prepared, the result is empty.
std::vector<std::string> Rows(const std::filesystem::path& db, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return rows;
}

TEST(HeadlessRun, PhoneGamesReachTheGameServicesSandbox) {
  testing_support::TempDir android, iphone;
  ProgramRun a = RunGame("--headless --device android --autoplay 3 --seed 11 --data-dir " + android.path().string());
  ASSERT_EQ(a.exitCode, 0) << a.output;
  const auto db = android.path() / "game-services.db";
  // The ORDER BY makes the comparison independent of the order in which the boards were first
  // written.
  EXPECT_EQ(Rows(db, "SELECT board_id FROM leaderboard_entries ORDER BY board_id"),
            (std::vector<std::string>{"gpgs.leaderboard.Games", "gpgs.leaderboard.HighScore",
                                      "gpgs.leaderboard.Tickets"}));
  // Three games played give a score of 3 on this board; likewise the achievement below has been
  // reported once per game, not just when first earned.
  EXPECT_EQ(Rows(db, "SELECT score FROM leaderboard_entries WHERE board_id = 'gpgs.leaderboard.Games'"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Rows(db, "SELECT reports FROM achievements WHERE achievement_id = 'gpgs.achievement.Game_1'"),
            std::vector<std::string>{"3"});
  // The snapshot is the save file's text without its byte-order mark.
  std::ifstream in(android.path() / "android" / "files" / "data.txt", std::ios::binary);
  const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The mark is three bytes long. It must be confirmed here because substr(3) below removes the
  // first three bytes whatever they are.
  ASSERT_EQ(save.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(Rows(db, "SELECT data FROM snapshots WHERE name = 'snapshot'"), std::vector<std::string>{save.substr(3)});

  ProgramRun i = RunGame("--headless --device iphone --autoplay 3 --seed 11 --data-dir " + iphone.path().string());
  ASSERT_EQ(i.exitCode, 0) << i.output;
  const auto gc = Rows(iphone.path() / "game-services.db", "SELECT board_id FROM leaderboard_entries ORDER BY board_id");
  // The iPhone profile reports to five boards under other ids than Android's three, so the number
  // and one full id are checked here.
  EXPECT_EQ(gc.size(), 5u);
  EXPECT_NE(std::find(gc.begin(), gc.end(), "com.TalvorEntertainment.RolvexAnniversary.TicketsTotal"), gc.end());
}

}  // namespace

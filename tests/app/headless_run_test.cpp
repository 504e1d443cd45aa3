#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {

struct ProgramRun {
  int exitCode;
  std::string output;
};

ProgramRun RunGame(const std::string& args) {
  std::string command = std::string(ROLVEX_BINARY) + " " + args + " 2>&1";
  ProgramRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int StoredInt(const std::filesystem::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  int value = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT int_value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(handle);
  return value;
}

TEST(HeadlessRun, StartsTheFrontEndCountsEachStartAndSavesNothing) {
  testing_support::TempDir data;
  const std::string args = "--headless --frames 120 --seed 5 --data-dir " + data.path().string();
  for (int start = 1; start <= 2; ++start) {
    ProgramRun run = RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Game state LOAD -> FE"), std::string::npos) << run.output;
    EXPECT_EQ(StoredInt(data.path() / "preferences.db", "GameStarts"), start);
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "data.txt"));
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
  testing_support::TempDir first, second;
  ProgramRun a = RunGame("--headless --autoplay 3 --seed 11 --data-dir " + first.path().string());
  ProgramRun b = RunGame("--headless --autoplay 3 --seed 11 --data-dir " + second.path().string());
  ASSERT_EQ(a.exitCode, 0) << a.output;
  auto gameLines = [](const std::string& out) {
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("game ", 0) == 0 || line.rfind("summary:", 0) == 0) lines += line + "\n";
    return lines;
  };
  const std::string linesA = gameLines(a.output);
  EXPECT_EQ(std::count(linesA.begin(), linesA.end(), '\n'), 4) << a.output;
  EXPECT_NE(linesA.find("game 3: score "), std::string::npos) << linesA;
  EXPECT_EQ(linesA, gameLines(b.output));
}

}  // namespace

namespace {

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
  EXPECT_EQ(Rows(db, "SELECT board_id FROM leaderboard_entries ORDER BY board_id"),
            (std::vector<std::string>{"gpgs.leaderboard.Games", "gpgs.leaderboard.HighScore",
                                      "gpgs.leaderboard.Tickets"}));
  EXPECT_EQ(Rows(db, "SELECT score FROM leaderboard_entries WHERE board_id = 'gpgs.leaderboard.Games'"),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Rows(db, "SELECT reports FROM achievements WHERE achievement_id = 'gpgs.achievement.Game_1'"),
            std::vector<std::string>{"3"});
  // The snapshot is the save file's text without its byte-order mark.
  std::ifstream in(android.path() / "android" / "files" / "data.txt", std::ios::binary);
  const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(save.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(Rows(db, "SELECT data FROM snapshots WHERE name = 'snapshot'"), std::vector<std::string>{save.substr(3)});

  ProgramRun i = RunGame("--headless --device iphone --autoplay 3 --seed 11 --data-dir " + iphone.path().string());
  ASSERT_EQ(i.exitCode, 0) << i.output;
  const auto gc = Rows(iphone.path() / "game-services.db", "SELECT board_id FROM leaderboard_entries ORDER BY board_id");
  EXPECT_EQ(gc.size(), 5u);
  EXPECT_NE(std::find(gc.begin(), gc.end(), "com.TalvorEntertainment.RolvexAnniversary.TicketsTotal"), gc.end());
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/game_fixture.h"
#include "support/program_run.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunGame;
using testing_support::StoredInt;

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

TEST(HeadlessRun, APhoneRunLogsItsGamesAndTakesTheRemoteRateValue) {
  testing_support::TempDir data;
  {
    std::ofstream config(data.path() / "remote-config.json");
    config << R"({"InAppRateGameMinGames": 50})";
  }
  ProgramRun run = RunGame("--headless --device android --autoplay 2 --seed 3 --data-dir " + data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.output.find("game 2: score "), std::string::npos) << run.output;

  std::vector<std::string> names;
  std::ifstream log(data.path() / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(entry.is_discarded()) << line;
    // A game over the high-score mark adds its own report; the sequence below is about the rest.
    if (entry["name"] != "high_score") names.push_back(entry.value("name", ""));
    if (entry["name"] == "post_score") EXPECT_TRUE(entry["parameters"]["score"].is_number_integer()) << line;
  }
  const std::vector<std::string> game = {"screen_view", "screen_view", "Game", "post_score", "level_end"};
  std::vector<std::string> expected = {"level_start"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), game.begin(), game.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(StoredInt(data.path() / "preferences.db", "InAppRateGameMinGames"), 50);
}

}  // namespace

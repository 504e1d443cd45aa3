#include <filesystem>
#include <algorithm>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/program_run.h"

namespace {

using testing_support::ProgramRun;
using testing_support::StoredInt;

ProgramRun RunGame(const std::string& args) {
  return testing_support::RunProgram(std::string(ROLVEX_BINARY) + " " + args + " 2>&1");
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

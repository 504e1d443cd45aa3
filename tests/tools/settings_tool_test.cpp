/*
 * Runs the settings command-line tool as a separate process and holds its results against the
 * game's own code. Encoded text is verified with the game's key, decoded back by the tool, and at
 * the end served from a local HTTP server to a headless game whose stored preferences are then
 * read. Saves go the other way: the game writes one and the tool prints its XML. Bad input has to
 * give both a message and a failing exit code.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "flow/game_flow.h"
#include "online/server_file.h"
#include "persistence/save_load_manager.h"
#include "support/game_fixture.h"
#include "support/http_test_server.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace fs = std::filesystem;

// With `withErrors` the error stream is merged into the output so that messages can be searched;
// without it the output is the payload alone, fit for byte comparison. The arguments are pasted in
// unquoted, so a path with a space would be split.
ProgramRun Tool(const std::string& args, bool withErrors = true) {
  return RunProgram(std::string(ROLVEX_SETTINGS_TOOL) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// Binary mode keeps line ends as given, and the temporary stream closes at the end of the
// statement, so a program started next sees the whole text.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SettingsTool : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return dir.path() / name; }
  std::string Path(const std::string& name) const { return File(name).string(); }
  // The test framework builds a new fixture object for each test, so files of one test do not meet
  // those of another.
  testing_support::TempDir dir;
};

TEST_F(SettingsTool, EncodesWhatTheGameAcceptsAndDecodesItBack) {
  // The non-ASCII letter and the final newline show that the text survives byte for byte, not
  // merely as equal JSON.
  const std::string json = "{\"RateGameNumGames\": 12, \"DefaultBannerNetwork\": \"h\u00e4us\"}\n";
  Write(File("settings.json"), json);

  ProgramRun toStdout = Tool("encode " + Path("settings.json"), false);
  ASSERT_EQ(toStdout.exitCode, 0);
  const rolvex::VerifiedFile verified = rolvex::VerifyServerFile(toStdout.output, rolvex::GameFlow::secretKey());
  ASSERT_TRUE(verified.ok) << verified.error;
  EXPECT_EQ(verified.json, json);

  ProgramRun toFile = Tool("encode " + Path("settings.json") + " -o " + Path("settings.txt"));
  ASSERT_EQ(toFile.exitCode, 0) << toFile.output;
  EXPECT_EQ(Read(File("settings.txt")), toStdout.output);

  ProgramRun decoded = Tool("decode " + Path("settings.txt"), false);
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.output, json);
}

using SettingsToolOnASave = testing_support::GameFixture;

TEST_F(SettingsToolOnASave, PrintsTheXmlOfASaveFileTheGameWrote) {
  Frames(2);
  // The test looks for 4321 and 990 as plain text, so they should be numbers unlikely to turn up
  // in the XML by chance.
  rolvex::SaveLoadManager::instance().gameData().stats = rolvex::StatVO(4321, 17, 990);
  rolvex::SaveLoadManager::instance().SaveData("");
  ProgramRun run = Tool("save-decode " + (dataDir() / "data.txt").string(), false);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("<Data>"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("4321"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("990"), std::string::npos) << run.output;
}

TEST_F(SettingsTool, BadInputGetsAMessageAndAFailingExit) {
  Write(File("list.json"), "[1, 2]");
  Write(File("broken.json"), "{\"RateGameNumGames\": ");
  Write(File("good.json"), "{\"UseAdmobBanner\": 0}");
  ASSERT_EQ(Tool("encode " + Path("good.json") + " -o " + Path("good.txt")).exitCode, 0);
  std::string tampered = Read(File("good.txt"));
  // The last character is the closing newline, so the digit sits at size() - 2. Swapping it for 0
  // or 1 always changes it and still leaves a hex digit, so only the digest comparison can fail.
  tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == '0' ? '1' : '0';  // last digest digit
  Write(File("tampered.txt"), tampered);
  // The second line gets this past the line count check, so that the `*` in the first is what
  // fails.
  Write(File("junk.txt"), "not*base64\n0123\n");
  Write(File("cipher-line.txt"), tampered.substr(0, tampered.find('\n')));  // JSON enciphered like a save
  struct Case {
    std::string args;
    std::string message;
  };
  // Each row pairs the arguments with a fragment of the expected message. missing.json and
  // no-such-folder must never be created here.
  const Case cases[] = {
      {"encode " + Path("missing.json"), "cannot read"},
      {"encode " + Path("broken.json"), "not valid JSON"},
      {"encode " + Path("list.json"), "not an object"},
      {"encode " + Path("good.json") + " -o " + Path("no-such-folder/out.txt"), "cannot write"},
      {"decode " + Path("tampered.txt"), "digest mismatch"},
      {"decode " + Path("good.json"), "fewer than two lines"},
      {"decode " + Path("junk.txt"), "not Base64"},
      {"save-decode " + Path("good.json"), "not a save file"},
      {"save-decode " + Path("cipher-line.txt"), "not to an XML document"},
      {"", "subcommand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun run = Tool(c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// The whole path a deployment takes: the tool's file served over HTTP is applied by the game.
TEST_F(SettingsTool, AFileItMadeIsAppliedByTheGameOnItsNextStart) {
  Write(File("settings.json"), R"({"RateGameNumGames": 33, "ShowMainMenuRateGame": 0})");
  ProgramRun encoded = Tool("encode " + Path("settings.json"), false);
  ASSERT_EQ(encoded.exitCode, 0);
  testing_support::HttpTestServer server;
  // The game adds its own path to the base URL given below, so this one has to match its request
  // exactly, version included.
  server.Set("/android/rolvexae/1.24.0/settings.txt", {200, encoded.output});
  const fs::path data = File("data");
  // The run ends after 120 frames, so fetching and storing the settings must both fit into them.
  ProgramRun game = RunProgram(std::string(ROLVEX_BINARY) + " --headless --frames 120 --settings-url " + server.url() +
                               "/ --data-dir " + data.string() + " 2>&1");
  ASSERT_EQ(game.exitCode, 0) << game.output;
  EXPECT_EQ(testing_support::StoredInt(data / "preferences.db", "RateGameNumGames"), 33) << game.output;
  EXPECT_EQ(testing_support::StoredInt(data / "preferences.db", "ShowMainMenuRateGame"), 0) << game.output;
  const auto requests = server.requests();
  // Exactly one request also rules out that the game fetches the file again during the run.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.find("settings.txt") != std::string::npos; }),
            1);
}

}  // namespace

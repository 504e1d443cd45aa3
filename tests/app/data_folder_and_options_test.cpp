/*
 * Runs the real game program against throwaway data folders and checks how it shares a folder,
 * fills its preferences and refuses bad input. The tests judge it from outside, by exit code,
 * printed output and the files left in the folder. One helper keeps a game alive in the background
 * while the test reads its database or starts a rival; the other tests run the game to its end.
 * Both sides meet at the lock file rolvex.lock, which the tests also take themselves, to probe for
 * a holder or to keep the game waiting.
 */
#include <signal.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "engine/files.h"
#include "persistence/pref_keys.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

// POSIX leaves it to the program to declare this; passing it to posix_spawn gives the child the
// test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

// A game running in the background until killed.
class RunningGame {
 public:
  // The argv pointers lead into the strings of args, so args must stay unchanged from the loop
  // until posix_spawn returns, and the list must end with a null pointer. On failure pid_ is set
  // back to -1, as its content is then unspecified. The ten-second wait lets this game outlast a
  // moment in which a test probes the lock.
  explicit RunningGame(const fs::path& dataDir) {
    const std::string dir = dataDir.string();
    std::vector<std::string> args = {ROLVEX_BINARY, "--headless", "--frames", "10000000", "--log-level", "off", "--wait-for-data-dir", "10",
                                     "--data-dir", dir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, ROLVEX_BINARY, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  // The kill ends the game whatever it is doing, and waitpid then reaps it, so it is gone before
  // the next statement. Declare the TempDir before the game: locals are destroyed in reverse
  // order, so the process ends before its folder goes.
  ~RunningGame() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

 private:
  // -1 means no child. It must not reach kill, where -1 addresses every process the caller may
  // signal; hence the tests for > 0.
  pid_t pid_ = -1;
};

TEST(DataFolder, ASecondGameOnTheSameFolderIsRefusedAndChangesNothing) {
  testing_support::TempDir data;
  RunningGame first(data.path());
  ASSERT_TRUE(first.started());
  // Wait until the first game holds the folder.
  bool held = false;
  // Tries for about 5 s (200 times 25 ms). An attempt with no wait that comes back Busy proves
  // another process holds the lock; if it succeeds, the returned temporary dies at the end of the
  // statement and the game can still take the folder.
  for (int i = 0; i < 200 && !held; ++i) {
    engine::files::FileLock::Outcome outcome{};
    int error = 0;
    engine::files::FileLock::Acquire(data.path() / "rolvex.lock", 0, outcome, error);  // released at once
    held = outcome == engine::files::FileLock::Outcome::Busy;
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(held);
  // The lock comes before the start is counted; wait for the count, or a busy machine reads the
  // store before the first game wrote it.
  const fs::path store = data.path() / "preferences.db";
  // Up to about 10 s (400 times 25 ms). The count must be 1 before the rivals start, or the same
  // check after them would prove nothing.
  for (int i = 0; i < 400 && testing_support::StoredInt(store, "GameStarts") != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_EQ(testing_support::StoredInt(store, "GameStarts"), 1);

  // Once without a wait and once with a 0.3 s wait that must run out, since the first game keeps
  // the folder throughout.
  for (const std::string extra : {"", " --wait-for-data-dir 0.3"}) {
    SCOPED_TRACE(extra);
    const auto second = RunGame("--headless --autoplay 1 --data-dir " + data.path().string() + extra);
    EXPECT_NE(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("is in use by another running"), std::string::npos) << second.output;
  }
  // The refused games neither counted a start nor played and saved.
  EXPECT_EQ(testing_support::StoredInt(store, "GameStarts"), 1);
  // A finished autoplay game leaves this file, so its absence shows that neither rival got to
  // play.
  EXPECT_FALSE(fs::exists(data.path() / "data.txt"));
}

// The keys the game's preference database holds; empty while it cannot be read.
std::set<std::string> StoredKeys(const fs::path& db) {
  std::set<std::string> keys;
  sqlite3* handle = nullptr;
  // Opened read-only so that polling before the game has made the database does not create an
  // empty one; the open then fails and the set stays empty.
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(handle, 2000);
    sqlite3_stmt* stmt = nullptr;
    // Preparing fails while the table does not exist yet, which also reads as no keys.
    if (sqlite3_prepare_v2(handle, "SELECT key FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW) keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
  }
  // SQLite hands out a handle even when opening fails, so it is closed on both paths.
  sqlite3_close(handle);
  return keys;
}

TEST(DataFolder, AFirstStartHasEveryDefaultOnDiskWhileItRuns) {
  namespace keys = rolvex::prefkeys;
  using rolvex::AdInterstitial;
  const std::vector<std::string> defaults = {
      keys::kRateGameNumGames, keys::kShowMainMenuRateGame, keys::kUseAdmobBanner, keys::kInAppRateGameMinGames,
      keys::kTableTexture, std::string(keys::kTableTexture) + "XYZ", keys::kBallTexture, std::string(keys::kBallTexture) + "XYZ",
      AdInterstitial::INTERSTITIAL_INTERVAL_KEY, AdInterstitial::FREE_TICKETS_VIDEO_REWARD_KEY,
      AdInterstitial::DISABLE_PXRA_AD_KEY, AdInterstitial::FORCE_PXRA_AD_KEY};
  testing_support::TempDir data;
  RunningGame game(data.path());
  ASSERT_TRUE(game.started());
  // Kept back while the start loads, then written together: a game killed on its menu has them all.
  std::set<std::string> stored;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Each call reads the database again and leaves the result in stored, so after the loop the
  // checks below see the last reading and can name each key that never came.
  auto missing = [&] {
    stored = StoredKeys(data.path() / "preferences.db");
    return std::any_of(defaults.begin(), defaults.end(), [&](const std::string& k) { return !stored.count(k); });
  };
  while (missing() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (const std::string& key : defaults) EXPECT_TRUE(stored.count(key)) << key;
  EXPECT_EQ(testing_support::StoredInt(data.path() / "preferences.db", keys::kRateGameNumGames), 20);
}

TEST(DataFolder, AHeadlessToolWaitsForTheFolderWithinItsBound) {
  testing_support::TempDir data;
  engine::files::FileLock::Outcome outcome{};
  int error = 0;
  // The test itself holds the folder here, so the game started below meets a lock owned by another
  // process.
  auto held = engine::files::FileLock::Acquire(data.path() / "rolvex.lock", 0, outcome, error);
  ASSERT_EQ(outcome, engine::files::FileLock::Outcome::Locked);
  // Assigning an empty lock lets go of the held one after 300 ms, well inside the 20 s the game
  // may wait. The main thread must not touch held before the join. No ASSERT may stand between
  // here and the join either: it would return with the thread still joinable, which ends the whole
  // test program.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    held = engine::files::FileLock();
  });
  const auto run = RunGame("--headless --autoplay 1 --wait-for-data-dir 20 --data-dir " + data.path().string());
  release.join();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(data.path() / "data.txt"));
}

TEST(DataFolder, SandboxFilesThatAreNoFilesOrNestTooDeepDoNotStopTheGame) {
  for (const bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "nested too deep" : "FIFOs");
    testing_support::TempDir data;
    for (const char* name : {"ads-sandbox.json", "remote-config.json", "analytics.jsonl"}) {
      const fs::path file = data.path() / name;
      if (deep) {
        // The brackets balance, so the text is well-formed JSON and only its depth of 100000
        // arrays is unusual.
        std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']');
      } else {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      }
    }
    // A FIFO would have the game wait for a writer for ever: the test's time limit would end it.
    const auto run = RunGame("--headless --autoplay 1 --device android --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("game 1: score"), std::string::npos) << run.output;
  }
}

TEST(Options, WrongValuesAreRefusedBeforeAnythingIsKept) {
  testing_support::TempDir data;
  fs::create_directory(data.path() / "a-folder.wav");
  const std::string dir = " --data-dir " + data.path().string();
  struct Case {
    std::string args;
    std::string says;  // part of the message
  };
  // The two long numbers overflow differently: the one for --frames exceeds even 64 bits, while
  // 99999999999 fits in 64 bits but not in a 32-bit int (at most 2147483647). The audio case names
  // a folder, which cannot be opened for writing despite its .wav ending. The case with the empty
  // data folder leaves out dir, so that no second --data-dir follows it.
  const std::vector<Case> cases = {
      {"--headless --frames 5 --theme Nowhere" + dir, "valid keys: Anniversary"},
      {"--headless --frames 5 --ball Square" + dir, "valid keys: Classic"},
      {"--headless --frames 5 --data-dir ''", "must not be empty"},
      {"--headless --frames 12345678901234567890123" + dir, "--frames"},
      {"--headless --autoplay 99999999999" + dir, "--autoplay"},
      {"--headless --frames 5 --audio-out " + (data.path() / "a-folder.wav").string() + dir, "sound file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = RunGame(c.args);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Stopped after"), std::string::npos) << "refused before the first frame";
  }
  // Neither refused key was kept for the next run.
  const auto later = RunGame("--headless --frames 2 --log-level debug" + dir);
  ASSERT_EQ(later.exitCode, 0) << later.output;
  // Searching the raw file finds a refused name in whatever table or row it was stored, not just
  // under one expected key.
  std::ifstream prefs(data.path() / "preferences.db", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(prefs), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.find("Nowhere"), std::string::npos);
  EXPECT_EQ(bytes.find("Square"), std::string::npos);
  // The valid keys still work.
  EXPECT_EQ(RunGame("--headless --frames 2 --theme Space --ball Zebra" + dir).exitCode, 0);
}

}  // namespace

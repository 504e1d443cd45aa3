/*
 * Exercises the sandbox game services on an SQLite file: sign-in, scores, achievements and
 * snapshots. The service hands its results to the fixture's queue, and a callback runs only when
 * Deliver empties it, so the tests can look at the state before and after. Most checks then open
 * the file over a separate connection and read the rows, which proves that the data was stored and
 * not just remembered. Storing needs a signed-in player, so most tests sign in first.
 */
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sandbox/sandbox_game_services.h"
#include "support/temp_dir.h"

namespace {

using platform::GameServices;
using platform::SandboxGameServices;
using Status = GameServices::RequestStatus;

// The sandbox on a file in a fresh folder, with its results held until the test runs them.
class SandboxServices : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.path() / "game-services.db"; }
  // Every call opens the same file, so calling it twice in a test acts as a second run of the
  // game. The service posts into this fixture's queue and must not outlive it.
  std::unique_ptr<SandboxGameServices> Open() {
    return std::make_unique<SandboxGameServices>(File(), [this](std::function<void()> r) { results.push_back(std::move(r)); });
  }
  void Deliver() {
    while (!results.empty()) {
      // Taken off the queue before it runs, because a result may queue another one; the loop then
      // delivers that one as well.
      auto r = std::move(results.front());
      results.pop_front();
      r();
    }
  }
  GameServices::SignInStatus SignIn(SandboxGameServices& s, bool interactive) {
    // Starts as a status that no test expects, so a callback that never runs shows up as a
    // mismatch.
    GameServices::SignInStatus got = GameServices::SignInStatus::Canceled;
    s.SignIn(interactive, [&](GameServices::SignInStatus st) { got = st; });
    Deliver();
    return got;
  }
  // One text column of a query on the file, as a tester reads it with sqlite3.
  std::vector<std::string> Query(const std::string& sql) {
    // Read-only access keeps a query from creating the file. An error gives an empty list, just
    // like a query without rows, and a NULL column becomes an empty text.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          rows.emplace_back(t ? t : "");
        }
      }
      sqlite3_finalize(st);
    }
    // Runs even after a failed open, since SQLite can hand back a handle that still needs closing;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
  }
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Opening comes first because a commit needs an opened snapshot, and the Deliver in between is
  // what fills it in. The returned status can come from either step, so a refused open reaches the
  // caller unchanged.
  Status Commit(GameServices& s, const std::string& name, const std::string& text) {
    GameServices::Snapshot snap;
    Status opened = Status::Failed, committed = Status::Failed;
    s.OpenSnapshot(name, GameServices::DataSource::ReadCacheOrNetwork, GameServices::ConflictPolicy::UseOriginal,
                   [&](Status st, GameServices::Snapshot sn) { opened = st, snap = sn; });
    Deliver();
    if (opened != Status::Success) return opened;
    s.CommitSnapshot(snap, std::vector<std::uint8_t>(text.begin(), text.end()), [&](Status st) { committed = st; });
    Deliver();
    return committed;
  }
  std::pair<Status, std::string> Read(GameServices& s, const std::string& name) {
    GameServices::Snapshot snap;
    Status status = Status::Failed;
    std::string text;
    s.OpenSnapshot(name, GameServices::DataSource::ReadCacheOrNetwork, GameServices::ConflictPolicy::UseOriginal,
                   [&](Status st, GameServices::Snapshot sn) { status = st, snap = sn; });
    Deliver();
    // Without an opened snapshot there is nothing to read, so the status of the open is returned
    // with an empty text.
    if (status != Status::Success) return {status, ""};
    s.ReadSnapshot(snap, [&](Status st, std::vector<std::uint8_t> d) { status = st, text.assign(d.begin(), d.end()); });
    Deliver();
    return {status, text};
  }

  testing_support::TempDir dir;
  // The queued callbacks refer to local variables of the helpers and tests, so they have to be
  // delivered before those go out of scope.
  std::deque<std::function<void()>> results;
};

TEST_F(SandboxServices, AFreshFileHoldsOneAccountThatSignsInSilentlyWhenTheResultArrives) {
  auto s = Open();
  EXPECT_EQ(Query("SELECT player_id FROM account"), std::vector<std::string>{"local-player"});
  bool called = false;
  s->SignIn(false, [&](GameServices::SignInStatus st) { called = st == GameServices::SignInStatus::Success; });
  // Neither the callback nor the signed-in state may change before the result is delivered.
  EXPECT_FALSE(called);
  EXPECT_FALSE(s->IsAuthenticated());
  Deliver();
  EXPECT_TRUE(called);
  EXPECT_TRUE(s->IsAuthenticated());
  EXPECT_EQ(s->LocalPlayerId(), "local-player");
}

TEST_F(SandboxServices, WithoutTheAccountRowOnlyAnInteractiveSignInSucceedsAndMakesItAgain) {
  // The temporary service creates the file with its account row and is destroyed at once, so the
  // row can be deleted before the next service opens the file. Opening again does not bring the
  // row back, which is why the silent sign-in fails.
  Open();
  Exec("DELETE FROM account");
  auto s = Open();
  EXPECT_EQ(SignIn(*s, false), GameServices::SignInStatus::Failed);
  EXPECT_FALSE(s->IsAuthenticated());
  EXPECT_EQ(SignIn(*s, true), GameServices::SignInStatus::Success);
  EXPECT_EQ(Query("SELECT count(*) FROM account"), std::vector<std::string>{"1"});
}

TEST_F(SandboxServices, BoardsKeepTheBestScoreAndTheHistoryKeepsEveryPost) {
  auto s = Open();
  SignIn(*s, false);
  // Hides the fixture's queue of the same name inside this test; Deliver still works on the queue.
  std::vector<bool> results;
  // The 120 is below the 300 already on the board, yet it is reported as a success and goes into
  // the history. The last score is above 2147483647, so it would not survive being stored in 32
  // bits.
  for (std::int64_t score : {300LL, 120LL, 4000000000LL}) s->ReportScore("board.a", score, [&](bool ok) { results.push_back(ok); });
  s->ReportScore("board.b", 7, nullptr);
  Deliver();
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  // Query returns only the first column, so the id and the score are joined into one text.
  EXPECT_EQ(Query("SELECT board_id || '=' || score FROM leaderboard_entries ORDER BY board_id"),
            (std::vector<std::string>{"board.a=4000000000", "board.b=7"}));
  EXPECT_EQ(Query("SELECT score FROM score_history WHERE board_id = 'board.a' ORDER BY seq"),
            (std::vector<std::string>{"300", "120", "4000000000"}));
  std::vector<std::int64_t> mine, others;
  s->LoadScores("board.b", {"local-player"}, [&](Status, std::vector<std::int64_t> v) { mine = v; });
  s->LoadScores("board.b", {"someone-else"}, [&](Status, std::vector<std::int64_t> v) { others = v; });
  Deliver();
  EXPECT_EQ(mine, std::vector<std::int64_t>{7});
  EXPECT_TRUE(others.empty());
}

TEST_F(SandboxServices, AnAchievementIsOneRowCountingItsReports) {
  auto s = Open();
  SignIn(*s, false);
  // The repeated id raises the count on its row to 2 instead of adding a row. A null callback is
  // accepted.
  s->UnlockAchievement("ach.Game_1", nullptr);
  s->UnlockAchievement("ach.Game_1", nullptr);
  s->UnlockAchievement("ach.Score0", nullptr);
  Deliver();
  EXPECT_EQ(Query("SELECT achievement_id || ':' || reports FROM achievements ORDER BY achievement_id"),
            (std::vector<std::string>{"ach.Game_1:2", "ach.Score0:1"}));
}

TEST_F(SandboxServices, ASnapshotReadsEmptyUntilCommittedAndKeepsItsBytesAcrossRuns) {
  {
    // The inner block closes this service before the second one opens the file, so what is read
    // later must come from disk.
    auto s = Open();
    SignIn(*s, false);
    // Opening a name that was never committed succeeds and reads as empty, so a new player's first
    // load is no failure.
    EXPECT_EQ(Read(*s, "snapshot"), std::make_pair(Status::Success, std::string()));
    EXPECT_EQ(Commit(*s, "snapshot", "QUJD+/=="), Status::Success);
    EXPECT_EQ(Commit(*s, "snapshot", "second"), Status::Success);
  }
  auto s = Open();
  SignIn(*s, false);
  EXPECT_EQ(Read(*s, "snapshot"), std::make_pair(Status::Success, std::string("second")));
  EXPECT_EQ(Query("SELECT count(*) FROM snapshots"), std::vector<std::string>{"1"});
}

TEST_F(SandboxServices, AnOpenedSnapshotServesOneUseOnly) {
  auto s = Open();
  SignIn(*s, false);
  GameServices::Snapshot snap;
  s->OpenSnapshot("snapshot", GameServices::DataSource::ReadCacheOrNetwork, GameServices::ConflictPolicy::UseOriginal,
                  [&](Status, GameServices::Snapshot sn) { snap = sn; });
  Deliver();
  std::vector<Status> got;
  // The first commit uses up the opened snapshot, so the second is refused although it passes the
  // same one. The third has the right name but a number that was never given out. Neither refused
  // commit changes the stored "a".
  s->CommitSnapshot(snap, {'a'}, [&](Status st) { got.push_back(st); });
  s->CommitSnapshot(snap, {'b'}, [&](Status st) { got.push_back(st); });
  s->CommitSnapshot(GameServices::Snapshot{"snapshot", 999}, {'c'}, [&](Status st) { got.push_back(st); });
  Deliver();
  EXPECT_EQ(got, (std::vector<Status>{Status::Success, Status::BadInput, Status::BadInput}));
  EXPECT_EQ(Read(*s, "snapshot").second, "a");
}

TEST_F(SandboxServices, NothingIsStoredForASignedOutPlayer) {
  auto s = Open();
  // Starts as true, so only a delivered refusal can turn it to false.
  bool posted = true;
  s->ReportScore("board.a", 1, [&](bool ok) { posted = ok; });
  s->UnlockAchievement("ach.a", nullptr);
  Deliver();
  EXPECT_FALSE(posted);
  EXPECT_EQ(Commit(*s, "snapshot", "x"), Status::NotAuthenticated);
  EXPECT_EQ(Query("SELECT (SELECT count(*) FROM leaderboard_entries) + (SELECT count(*) FROM achievements)"),
            std::vector<std::string>{"0"});
}

TEST_F(SandboxServices, IdsAreStoredAsTextNeverAsSql) {
  auto s = Open();
  SignIn(*s, false);
  // Pasted into a statement, this id would end the text early and drop the account table. It has
  // to come back unchanged as a board name, with the account row still there.
  const std::string board = "b'); DROP TABLE account; --";
  s->ReportScore(board, 5, nullptr);
  Deliver();
  EXPECT_EQ(Query("SELECT board_id FROM leaderboard_entries"), std::vector<std::string>{board});
  EXPECT_EQ(Query("SELECT count(*) FROM account"), std::vector<std::string>{"1"});
}

TEST_F(SandboxServices, AnUnusableFileLeavesTheServicesUnavailable) {
  // SQLite cannot open a folder as a database. The service must still be built and answer each
  // request with a failure, even the interactive sign-in that can otherwise make a missing
  // account.
  std::filesystem::create_directories(File());  // a folder where the file should be
  auto s = Open();
  EXPECT_FALSE(s->IsUsable());
  EXPECT_EQ(SignIn(*s, true), GameServices::SignInStatus::Failed);
  bool posted = true;
  s->ReportScore("board", 1, [&](bool ok) { posted = ok; });
  Deliver();
  EXPECT_FALSE(posted);
}

}  // namespace

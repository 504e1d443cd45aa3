/*
 * Keeps a local player's account, scores, achievements and snapshots in one SQLite file and
 * answers game-service requests from it. SignIn reads the account row and sets playerId_, under
 * which scores, achievements and snapshots are then stored. Requests do their database work at
 * once, while their callbacks go through Later, which queues them or runs them on the spot.
 * Snapshots take two steps: OpenSnapshot hands out a token, and a read or a commit uses it up. If
 * the file cannot be used, database_ stays null and sign-in fails.
 */
#include "platform/sandbox/sandbox_game_services.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Runs on every open, so each statement must tolerate tables that already exist; a changed column
// here does not reach an existing file. CHECK (id = 1) limits account to one row. The composite
// primary keys are what the ON CONFLICT and OR REPLACE statements below rely on to find the
// earlier row.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS account ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " player_id TEXT NOT NULL,"
    " display_name TEXT NOT NULL,"
    " created_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS leaderboard_entries ("
    " board_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " updated_at TEXT NOT NULL,"
    " PRIMARY KEY (board_id, player_id));"
    "CREATE TABLE IF NOT EXISTS score_history ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " board_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " posted_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements ("
    " achievement_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL,"
    " unlocked_at TEXT NOT NULL,"
    " reports INTEGER NOT NULL,"
    " PRIMARY KEY (achievement_id, player_id));"
    "CREATE TABLE IF NOT EXISTS snapshots ("
    " name TEXT NOT NULL,"
    " player_id TEXT NOT NULL,"
    " data BLOB NOT NULL,"
    " saved_at TEXT NOT NULL,"
    " PRIMARY KEY (name, player_id));";

// Used only when the account row is created. Afterwards the id is read back from the table, so an
// edited row takes effect at the next sign-in.
constexpr const char* kLocalPlayerId = "local-player";
constexpr const char* kLocalPlayerName = "Local Player";

// SQLite takes file names as UTF-8, while path.string() may use another encoding on some
// platforms.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// Splits the clock into whole days and the time within the day. For example, 90,061,500 ms after
// the epoch is one day plus 3,661.5 s, giving 1970-01-02T01:01:01.500Z. The fixed width makes text
// order equal time order, which the sort in Achievements depends on.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

}  // namespace

// One connection; every statement binds its values, so no id the game passes can change the SQL.
class SandboxGameServices::Database {
 public:
  // Returns a ready database with its tables in place, or null after logging why; a half-opened
  // one is released on the way out.
  static std::unique_ptr<Database> Open(const fs::path& file) {
    std::unique_ptr<Database> db(new Database(file));
    // SQLite would wait for ever on a FIFO and read a device without end; only a regular file (or none) will do.
    std::error_code ec;
    // Links are followed, so a link to a regular file passes. A missing file passes too and is
    // created by the open below.
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      spdlog::error("Game services sandbox: {} is not a regular file; the services stay unavailable", file.string());
      return nullptr;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Taken over before rc is checked, because SQLite usually returns a handle even when opening
    // fails, and that handle must still be closed.
    db->connection_.reset(raw);
    // Each step runs only if the one before succeeded, so rc keeps the first failure.
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(raw, 2000);  // a tester's tool holding the file is waited for
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // The handle is null if SQLite could not allocate one; then only the code's general text is
      // available.
      spdlog::error("Game services sandbox: cannot use {} ({}); the services stay unavailable", file.string(),
                    raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
      return nullptr;
    }
    return db;
  }

  // The account's player id, or nullopt when there is none (or it cannot be read).
  std::optional<std::string> Account() {
    Statement s = Prepare("SELECT player_id FROM account WHERE id = 1");
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return Text(s.get(), 0);
  }

  // An existing row is left as it is and still counts as success, so true means that the statement
  // ran, not that a row was added.
  bool CreateAccount() {
    Statement s = Prepare("INSERT OR IGNORE INTO account (id, player_id, display_name, created_at) VALUES (1, ?1, ?2, ?3)");
    Bind(s, 1, kLocalPlayerId);
    Bind(s, 2, kLocalPlayerName);
    Bind(s, 3, UtcNow());
    return Done(s, "create the account");
  }

  // Writes the history row first, then the best entry. Posting 50, 80 and 60 leaves three history
  // rows and an entry of 80; an equal score does not touch updated_at. The two inserts share no
  // transaction, so if the second fails the history row stays and the result is false.
  bool PostScore(const std::string& player, const std::string& board, std::int64_t score) {
    const std::string now = UtcNow();
    Statement history =
        Prepare("INSERT INTO score_history (board_id, player_id, score, posted_at) VALUES (?1, ?2, ?3, ?4)");
    Bind(history, 1, board);
    Bind(history, 2, player);
    sqlite3_bind_int64(history.get(), 3, score);
    Bind(history, 4, now);
    // The entry keeps the best score, as the real boards do; a lower score is only history.
    Statement best = Prepare(
        "INSERT INTO leaderboard_entries (board_id, player_id, score, updated_at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (board_id, player_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at"
        " WHERE excluded.score > leaderboard_entries.score");
    Bind(best, 1, board);
    Bind(best, 2, player);
    sqlite3_bind_int64(best.get(), 3, score);
    Bind(best, 4, now);
    // An update skipped by the WHERE clause still ends in SQLITE_DONE, so a score below the best
    // is reported as posted.
    return Done(history, "record a score") && Done(best, "post a score");
  }

  // No entry and a failed query both give nullopt; callers cannot tell them apart.
  std::optional<std::int64_t> Entry(const std::string& player, const std::string& board) {
    Statement s = Prepare("SELECT score FROM leaderboard_entries WHERE board_id = ?1 AND player_id = ?2");
    Bind(s, 1, board);
    Bind(s, 2, player);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
  }

  // The first report inserts the row with reports = 1; later ones only raise the count and keep
  // the original unlocked_at. Three calls leave one row with reports = 3, and each returns true.
  bool Unlock(const std::string& player, const std::string& achievement) {
    Statement s = Prepare(
        "INSERT INTO achievements (achievement_id, player_id, unlocked_at, reports) VALUES (?1, ?2, ?3, 1)"
        " ON CONFLICT (achievement_id, player_id) DO UPDATE SET reports = achievements.reports + 1");
    Bind(s, 1, achievement);
    Bind(s, 2, player);
    Bind(s, 3, UtcNow());
    return Done(s, "unlock an achievement");
  }

  // A read error ends the loop just as the last row does, so the list may be short without a sign
  // of it.
  std::vector<std::pair<std::string, std::int64_t>> Entries(const std::string& player) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    Statement s = Prepare("SELECT board_id, score FROM leaderboard_entries WHERE player_id = ?1 ORDER BY board_id");
    Bind(s, 1, player);
    while (s && sqlite3_step(s.get()) == SQLITE_ROW) out.emplace_back(Text(s.get(), 0), sqlite3_column_int64(s.get(), 1));
    return out;
  }

  // Oldest unlock first, as repeated reports do not move unlocked_at.
  std::vector<std::string> Achievements(const std::string& player) {
    std::vector<std::string> out;
    Statement s = Prepare("SELECT achievement_id FROM achievements WHERE player_id = ?1 ORDER BY unlocked_at");
    Bind(s, 1, player);
    while (s && sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(Text(s.get(), 0));
    return out;
  }

  // nullopt on a read failure; empty bytes for a snapshot never written.
  std::optional<std::vector<std::uint8_t>> ReadSnapshot(const std::string& player, const std::string& name) {
    Statement s = Prepare("SELECT data FROM snapshots WHERE name = ?1 AND player_id = ?2");
    Bind(s, 1, name);
    Bind(s, 2, player);
    if (!s) return std::nullopt;
    const int rc = sqlite3_step(s.get());
    // No row means that nothing was saved under this name, which is a valid answer and not a
    // failure.
    if (rc == SQLITE_DONE) return std::vector<std::uint8_t>{};
    if (rc != SQLITE_ROW) {
      LogFailure("read a snapshot");
      return std::nullopt;
    }
    // The pointer belongs to the statement and dies with it, so the bytes are copied out. SQLite
    // returns null for a zero-length blob, which becomes an empty vector.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 0));
    const int size = sqlite3_column_bytes(s.get(), 0);
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
  }

  // Replaces the whole earlier row of this name and player, so only the latest commit is kept.
  bool WriteSnapshot(const std::string& player, const std::string& name, const std::vector<std::uint8_t>& data) {
    Statement s = Prepare("INSERT OR REPLACE INTO snapshots (name, player_id, data, saved_at) VALUES (?1, ?2, ?3, ?4)");
    Bind(s, 1, name);
    Bind(s, 2, player);
    // A zero-length blob, not NULL, for an empty snapshot.
    static const std::uint8_t kNothing = 0;
    sqlite3_bind_blob64(s.get(), 3, data.empty() ? &kNothing : data.data(), data.size(), SQLITE_TRANSIENT);
    Bind(s, 4, UtcNow());
    return Done(s, "commit a snapshot");
  }

 private:
  struct ConnectionCloser {
    // sqlite3_close refuses while statements are still open. Statements here are locals of the
    // methods, so they are finalized before the connection goes; keep it so.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  explicit Database(const fs::path& file) : fileName_(file.string()) {}

  // On failure raw stays null and the returned Statement is empty, so callers must check it or
  // finish through Done, which does.
  Statement Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) LogFailure("prepare a query");
    return Statement(raw);
  }

  // SQLITE_TRANSIENT makes SQLite copy the text. That is needed because temporaries such as the
  // result of UtcNow() are gone before the statement is stepped. Indexes start at 1.
  static void Bind(const Statement& s, int index, std::string_view text) {
    if (s) sqlite3_bind_text64(s.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }

  // The length comes from SQLite rather than from a terminator, so text with embedded zero bytes
  // survives; NULL becomes an empty string.
  static std::string Text(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
  }

  // For statements that return no rows: a single step runs them, and SQLITE_DONE is the only
  // success. An empty statement counts as a failure.
  bool Done(const Statement& s, const char* action) {
    if (s && sqlite3_step(s.get()) == SQLITE_DONE) return true;
    LogFailure(action);
    return false;
  }

  // The message is the connection's latest error, so call this before anything else uses the
  // connection.
  void LogFailure(const char* action) const {
    spdlog::warn("Game services sandbox: could not {} in {}: {}", action, fileName_, sqlite3_errmsg(connection_.get()));
  }

  std::string fileName_;
  std::unique_ptr<sqlite3, ConnectionCloser> connection_;
};

SandboxGameServices::SandboxGameServices(fs::path file, Post post) : file_(std::move(file)), post_(std::move(post)) {
  std::error_code ec;
  // A failure here is not checked, as the open below then fails and logs it.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  // Must be worked out before Open, which creates the file. symlink_status looks at the link
  // itself, so even a link to a missing target counts as existing and gets no account.
  const bool fresh = !fs::exists(fs::symlink_status(file_, ec));
  database_ = Database::Open(file_);
  // A new file stands for a phone already signed in to its services, so a first run posts at once. A
  // tester who deletes the account row later has a signed-out player.
  if (database_ && fresh) database_->CreateAccount();
}

// Defined after Database, so that the type is complete where the destructor releases it.
SandboxGameServices::~SandboxGameServices() = default;

// With post_ set, the work runs whenever the poster gets to it; without it, callbacks run before
// the calling method returns. Callers must cope with both.
void SandboxGameServices::Later(std::function<void()> work) {
  if (post_) {
    post_(std::move(work));
  } else {
    work();  // no main loop to hand it to (tools)
  }
}

void SandboxGameServices::SignIn(bool interactive, SignInCallback done) {
  std::optional<std::string> player;
  if (database_) {
    player = database_->Account();
    // Only an interactive sign-in may create a missing account. It is then read again, so the id
    // comes from the table in either case.
    if (!player && interactive && database_->CreateAccount()) player = database_->Account();
  }
  spdlog::info("[game services] {} sign-in {}", interactive ? "interactive" : "silent", player ? "succeeded" : "failed");
  // The task holds this, so the object must outlive whatever it has posted. playerId_ changes only
  // when the task runs, and before done is called, so the callback already sees the new player. A
  // failed sign-in clears the earlier id.
  Later([this, player, done = std::move(done)] {
    playerId_ = player.value_or("");
    if (done) done(player ? SignInStatus::Success : SignInStatus::Failed);
  });
}

void SandboxGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, ResultCallback done) {
  // The order matters: database_ is used without a null check, so IsAuthenticated() must come
  // first and must be false when there is no database. An empty board id is refused before
  // anything is written.
  const bool ok = IsAuthenticated() && !leaderboardId.empty() && database_->PostScore(playerId_, leaderboardId, score);
  spdlog::info("[game services] score {} to {}: {}", score, leaderboardId, ok ? "posted" : "refused");
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

// Looks up just the players asked for. Those without an entry are left out, so the result can be
// shorter than playerIds and does not say whose score is whose.
void SandboxGameServices::LoadScores(const std::string& leaderboardId, const std::vector<std::string>& playerIds,
                                     ScoresCallback done) {
  RequestStatus status = IsAuthenticated() ? RequestStatus::Success : RequestStatus::NotAuthenticated;
  std::vector<std::int64_t> scores;
  if (status == RequestStatus::Success) {
    for (const std::string& player : playerIds) {
      if (auto entry = database_->Entry(player, leaderboardId)) scores.push_back(*entry);
    }
    // Sorting through reverse iterators puts the highest first: entries of 30 and 90 come back as
    // 90, 30.
    std::sort(scores.rbegin(), scores.rend());
  }
  Later([status, scores = std::move(scores), done = std::move(done)]() mutable {
    if (done) done(status, std::move(scores));
  });
}

// Unlocking an achievement again succeeds too and only raises its report count.
void SandboxGameServices::UnlockAchievement(const std::string& achievementId, ResultCallback done) {
  const bool ok = IsAuthenticated() && !achievementId.empty() && database_->Unlock(playerId_, achievementId);
  spdlog::info("[game services] achievement {}: {}", achievementId, ok ? "unlocked" : "refused");
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

// Shows the boards as log lines; an empty id lists every board the player has an entry on.
void SandboxGameServices::ShowLeaderboards(const std::string& leaderboardId) {
  if (!IsAuthenticated()) return;
  for (const auto& [board, score] : database_->Entries(playerId_)) {
    if (leaderboardId.empty() || board == leaderboardId) spdlog::info("[game services] board {}: {}", board, score);
  }
}

void SandboxGameServices::ShowAchievements() {
  if (!IsAuthenticated()) return;
  const auto unlocked = database_->Achievements(playerId_);
  spdlog::info("[game services] {} achievements unlocked", unlocked.size());
  for (const std::string& id : unlocked) spdlog::info("[game services] achievement {}", id);
}

void SandboxGameServices::OpenSnapshot(const std::string& name, DataSource, ConflictPolicy, OpenCallback done) {
  // One device writes this account, so versions never conflict and the policy has nothing to decide.
  Snapshot snapshot;
  RequestStatus status = RequestStatus::NotAuthenticated;
  if (IsAuthenticated()) {
    status = name.empty() ? RequestStatus::BadInput : RequestStatus::Success;
    if (status == RequestStatus::Success) {
      // Opening touches no stored data; it only records which name the token stands for. Each open
      // gets its own token, even for a name that is already open, and a name never saved opens
      // just as well.
      snapshot = Snapshot{name, nextToken_++};
      openSnapshots_[snapshot.token] = name;
    }
  }
  Later([status, snapshot, done = std::move(done)] {
    if (done) done(status, snapshot);
  });
}

// Makes each token good for one read or one commit: to read and then save, the game must open the
// snapshot twice. An unknown token or a name that does not match gives an empty string, which is
// unambiguous because OpenSnapshot refuses empty names. A mismatch leaves the token open.
std::string SandboxGameServices::TakeOpenSnapshot(const Snapshot& snapshot) {
  auto it = openSnapshots_.find(snapshot.token);
  if (it == openSnapshots_.end() || it->second != snapshot.name) return {};
  std::string name = it->second;
  openSnapshots_.erase(it);
  return name;
}

void SandboxGameServices::ReadSnapshot(const Snapshot& snapshot, ReadCallback done) {
  RequestStatus status = RequestStatus::NotAuthenticated;
  std::vector<std::uint8_t> data;
  if (IsAuthenticated()) {
    const std::string name = TakeOpenSnapshot(snapshot);
    auto read = name.empty() ? std::nullopt : database_->ReadSnapshot(playerId_, name);
    // A spent or unknown token is BadInput, a database error is Failed, and a snapshot never
    // written is Success with no bytes.
    status = name.empty() ? RequestStatus::BadInput : read ? RequestStatus::Success : RequestStatus::Failed;
    if (read) data = std::move(*read);
  }
  Later([status, data = std::move(data), done = std::move(done)]() mutable {
    if (done) done(status, std::move(data));
  });
}

void SandboxGameServices::CommitSnapshot(const Snapshot& snapshot, std::vector<std::uint8_t> data,
                                         CommitCallback done) {
  RequestStatus status = RequestStatus::NotAuthenticated;
  if (IsAuthenticated()) {
    // The token is used up even if the write below fails, so a retry needs a new OpenSnapshot.
    const std::string name = TakeOpenSnapshot(snapshot);
    status = name.empty() ? RequestStatus::BadInput
             : database_->WriteSnapshot(playerId_, name, data) ? RequestStatus::Success
                                                                : RequestStatus::Failed;
  }
  spdlog::info("[game services] snapshot {} commit of {} bytes: {}", snapshot.name, data.size(),
               status == RequestStatus::Success ? "saved" : "refused");
  Later([status, done = std::move(done)] {
    if (done) done(status);
  });
}

}  // namespace platform

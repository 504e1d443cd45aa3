#include "platform/desktop/sqlite_preference_store.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "engine/files.h"

#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace fs = std::filesystem;

namespace platform {
namespace {

// monostate: the row exists but its type tag is unknown, so every typed read falls back to the default.
using Value = std::variant<std::monostate, int, float, std::string>;


constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " int_value INTEGER,"
    // No REAL affinity on purpose: SQLite would save -0.0 through it as the integer 0.
    " real_value,"
    " text_value TEXT)";
constexpr const char* kSelect = "SELECT type, int_value, real_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (key, type, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

bool IsDamaged(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames the damaged file (and any journal beside it, which SQLite would otherwise replay into the fresh file)
// to a name that no earlier damaged copy uses. Returns the new name, or empty with ec set.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const fs::path target = engine::files::MoveAside(file, ec);
  if (ec) return {};
  for (const char* suffix : {"-journal", "-wal"}) {
    fs::path sidecar = file;
    sidecar += suffix;
    if (!Exists(sidecar)) continue;
    fs::path sidecarTarget = target;
    sidecarTarget += suffix;
    std::error_code ignored;
    fs::rename(sidecar, sidecarTarget, ignored);
  }
  std::error_code ignored;
  fs::path shm = file;
  shm += "-shm";
  fs::remove(shm, ignored);
  return target;
}

template <typename T>
T ValueOr(const std::optional<Value>& value, const T& defaultValue) {
  if (!value) return defaultValue;
  const T* typed = std::get_if<T>(&*value);
  return typed ? *typed : defaultValue;
}

}  // namespace

class SqlitePreferenceStore::Database {
 public:
  struct OpenResult {
    std::unique_ptr<Database> database;
    int code = SQLITE_OK;
    std::string message;
  };

  static OpenResult Open(const fs::path& file, int busyTimeoutMs) {
    std::unique_ptr<Database> db(new Database(file));
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->connection.reset(raw);  // a handle comes back even on failure and must still be closed
    // Another process holding the file for a moment (a backup, a second tool) is waited for, not taken as
    // an error.
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(raw, busyTimeoutMs);
    // SQLite reads the file lazily, so a damaged file usually shows up here rather than at open; a page
    // damaged deeper in the file shows up only in the integrity check.
    if (rc == SQLITE_OK) rc = CheckIntegrity(raw);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = db->Prepare(kSelect, db->select);
    if (rc == SQLITE_OK) rc = db->Prepare(kUpsert, db->upsert);
    if (rc == SQLITE_OK) rc = db->Prepare(kDelete, db->remove);
    if (rc == SQLITE_OK) rc = db->Prepare(kDeleteAll, db->removeAll);
    if (rc == SQLITE_OK) return {std::move(db), rc, {}};
    std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return {nullptr, rc, std::move(message)};
  }

  // The stored value; nullopt when the key is absent. `failed` tells a key that could not be read (the
  // file locked past the timeout, an I/O error) from an absent one.
  std::optional<Value> Lookup(const std::string& key) {
    bool failed = false;
    return Lookup(key, failed);
  }

  std::optional<Value> Lookup(const std::string& key, bool& failed) {
    std::optional<Value> value = Read(key, failed);
    if (!failed) {
      if (value) {
        known[key] = *value;
      } else {
        known.erase(key);
      }
    }
    return value;
  }

 private:
  std::optional<Value> Read(const std::string& key, bool& failed) {
    failed = false;
    FlushPending();
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (auto it = keptDefaults.find(key); it != keptDefaults.end()) return it->second;
    Use use(select.get());
    BindText(use.statement, 1, key);
    const int rc = sqlite3_step(use.statement);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      LogFailure("read");
      failed = true;
      // The value this run last saw stands in, so a passing lock never looks like a reset setting.
      if (auto it = known.find(key); it != known.end()) return it->second;
      return std::nullopt;
    }
    const std::string_view type = ColumnText(use.statement, 0);
    if (type == "int" && sqlite3_column_type(use.statement, 1) == SQLITE_INTEGER) {
      const sqlite3_int64 stored = sqlite3_column_int64(use.statement, 1);
      if (stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max()) {
        return Value{static_cast<int>(stored)};
      }
    } else if (type == "float") {
      // SQLite stores a NaN as NULL, so NULL under a float tag is the NaN that was written.
      if (sqlite3_column_type(use.statement, 2) == SQLITE_NULL) return Value{std::numeric_limits<float>::quiet_NaN()};
      return Value{static_cast<float>(sqlite3_column_double(use.statement, 2))};
    } else if (type == "string") {
      return Value{std::string(ColumnText(use.statement, 3))};
    }
    return Value{std::monostate{}};
  }

  // What the file said, or this run wrote, for each key seen: stands in when a read fails.
  std::map<std::string, Value> known;

 public:
  ~Database() { WriteAll(); }

  // A change is written at once, together with the defaults kept so far. One that could not be written (the
  // file locked past the timeout) is kept and written with the next operation that finds the file free, and
  // reads see it meanwhile. A default is only kept, until the next change or WriteKeptDefaults.
  void Put(const std::string& key, const Value& value) {
    known[key] = value;
    if (writingDefaults > 0) {
      pending.erase(key);
      keptDefaults[key] = value;
      return;
    }
    keptDefaults.erase(key);
    pending[key] = value;
    WriteAll();
  }

  void Delete(const std::string& key) {
    known.erase(key);
    keptDefaults.erase(key);
    pending[key] = std::nullopt;
    WriteAll();
  }

  void DeleteAll() {
    pending.clear();
    keptDefaults.clear();
    known.clear();
    Use use(removeAll.get());
    Run(use.statement, "clear");
  }

  void WriteKeptDefaults() {
    if (!keptDefaults.empty()) WriteAll();
  }

  int writingDefaults = 0;

 private:
  bool Write(const std::string& key, const std::optional<Value>& change) {
    if (!change) {
      Use use(remove.get());
      BindText(use.statement, 1, key);
      return Run(use.statement, "delete");
    }
    const Value& value = *change;
    Use use(upsert.get());
    BindText(use.statement, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
      BindText(use.statement, 2, "int");
      sqlite3_bind_int(use.statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      BindText(use.statement, 2, "float");
      sqlite3_bind_double(use.statement, 4, *f);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
      BindText(use.statement, 2, "string");
      BindText(use.statement, 5, *s);
    }
    return Run(use.statement, "save");
  }

  void FlushPending() {
    if (!pending.empty()) WriteAll();
  }

  // Every kept default and held-back change in one transaction: one sync of the file for all of them, and
  // either all are on disk or none is (and all stay kept for the next try).
  bool WriteAll() {
    const std::size_t count = keptDefaults.size() + pending.size();
    if (count == 0) return true;
    const bool together = count > 1;
    if (together && !Exec("BEGIN IMMEDIATE", "save")) return false;
    bool written = true;
    for (const auto& [key, value] : keptDefaults) written = written && Write(key, value);
    for (const auto& [key, change] : pending) written = written && Write(key, change);
    if (together) written = written && Exec("COMMIT", "save");
    if (!written) {
      if (together) sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    keptDefaults.clear();
    pending.clear();
    return true;
  }

  bool Exec(const char* sql, const char* action) {
    if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LogFailure(action);
    return false;
  }

  static int CheckIntegrity(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) return ColumnText(raw, 0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  // Resetting after every use ends the implicit read transaction, so other connections are not kept waiting,
  // and clearing the bindings leaves the unused value columns NULL on the next write.
  struct Use {
    explicit Use(sqlite3_stmt* s) : statement(s) {}
    ~Use() {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* statement;
  };

  explicit Database(const fs::path& file) : fileName(file.string()) {}

  int Prepare(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(connection.get(), sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
  }

  static void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Explicit length keeps embedded NUL bytes; TRANSIENT because callers' strings do not outlive the call.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }

  static std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
  }

  bool Run(sqlite3_stmt* statement, const char* action) {
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    LogFailure(action);
    return false;
  }

  // Values and keys stay out of the log: the game may keep tokens or personal data in its settings.
  void LogFailure(const char* action) const {
    spdlog::warn("Preferences: could not {} a setting in {}: {}", action, fileName, sqlite3_errmsg(connection.get()));
  }

  std::string fileName;
  // Declared before the statements so it is closed after they are finalized.
  std::unique_ptr<sqlite3, ConnectionCloser> connection;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  // key -> value not yet written, or nullopt for a deletion not yet written; in order of keys.
  std::map<std::string, std::optional<Value>> pending;
  // Defaults written while writingDefaults > 0 and not yet on disk; a key is never here and in pending at once.
  std::map<std::string, Value> keptDefaults;
};

SqlitePreferenceStore::SqlitePreferenceStore(fs::path path, int busyTimeoutMs) : file(std::move(path)) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    spdlog::error("Preferences: cannot create folder {} ({}); settings will not be saved this session",
                  file.parent_path().string(), ec.message());
    return;
  }
  // A FIFO or a device in the file's place would hang or flood SQLite: it is moved aside like a damaged file.
  const fs::file_status status = fs::status(file, ec);
  const bool notAFile =
      fs::exists(fs::symlink_status(file, ec)) && !fs::is_regular_file(status) && !fs::is_directory(status);
  auto opened = notAFile ? Database::OpenResult{nullptr, SQLITE_NOTADB, "not a regular file"} : Database::Open(file, busyTimeoutMs);
  if (!opened.database && IsDamaged(opened.code)) {
    const fs::path aside = MoveAside(file, ec);
    if (ec) {
      spdlog::error("Preferences: {} is damaged ({}) and could not be moved aside ({}); settings will not be saved "
                    "this session",
                    file.string(), opened.message, ec.message());
      return;
    }
    spdlog::warn("Preferences: {} was damaged ({}); moved it to {} and started with empty settings", file.string(),
                 opened.message, aside.string());
    opened = Database::Open(file, busyTimeoutMs);
  }
  if (!opened.database) {
    spdlog::error("Preferences: cannot open {} ({}); settings will not be saved this session", file.string(),
                  opened.message);
    return;
  }
  database = std::move(opened.database);
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::IsPersistent() const { return database != nullptr; }

const fs::path& SqlitePreferenceStore::File() const { return file; }

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
  if (!database) return fallback.HasKey(key);
  bool failed = false;
  // A key that could not be read counts as present, so that no caller writes a default over a value it
  // could not see.
  return database->Lookup(key, failed).has_value() || failed;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  return database ? ValueOr(database->Lookup(key), defaultValue) : fallback.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  return database ? ValueOr(database->Lookup(key), defaultValue) : fallback.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return database ? ValueOr(database->Lookup(key), defaultValue) : fallback.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
  database ? database->Put(key, Value{value}) : fallback.SetInt(key, value);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  database ? database->Put(key, Value{value}) : fallback.SetFloat(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  database ? database->Put(key, Value{value}) : fallback.SetString(key, value);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  database ? database->Delete(key) : fallback.DeleteKey(key);
}

void SqlitePreferenceStore::DeleteAll() { database ? database->DeleteAll() : fallback.DeleteAll(); }

void SqlitePreferenceStore::BeginDefaults() {
  if (database) ++database->writingDefaults;
}

void SqlitePreferenceStore::EndDefaults() {
  if (database && database->writingDefaults > 0) --database->writingDefaults;
}

void SqlitePreferenceStore::WriteKeptDefaults() {
  if (database) database->WriteKeptDefaults();
}

}  // namespace platform

/*
 * Checks the preference stores against one contract: typed values under literal keys, with the
 * caller's default for a key that is absent or holds another type. A typed suite runs that
 * contract on both the in-memory and the SQLite store. The other tests work on the SQLite file
 * itself: they reopen it, kill the process that writes it, replace it with damaged bytes or lock
 * it from a second connection. Values set inside a WritingDefaults scope are readable at once but
 * reach the disk later, with the next change, an explicit write or the closing of the store.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include "support/log_capture.h"
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sqlite_preference_store.h"
#include "platform/memory_preference_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing_support::TempDir;

// Binary mode and stream iterators keep NULs and line ends as they are. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates what was there. The temporary stream is closed at the end of the statement, so a store
// opened next sees the complete bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using testing_support::LogCapture;

// The path is ignored here; the parameter exists so that the fixture can create both kinds through
// the same call.
struct MemoryKind {
  static std::unique_ptr<PreferenceStore> Make(const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }
};
struct SqliteKind {
  static std::unique_ptr<PreferenceStore> Make(const fs::path& file) {
    return std::make_unique<SqlitePreferenceStore>(file);
  }
};

template <typename Kind>
class PreferenceStoreBehaviour : public testing::Test {
 protected:
  // Declared before the store: the folder exists when the store is made, and the store closes its
  // file before the folder goes away.
  TempDir dir;
  std::unique_ptr<PreferenceStore> store = Kind::Make(dir.path() / "prefs.db");
};

class KindNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
  }
};
using StoreKinds = testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(PreferenceStoreBehaviour, StoreKinds, KindNames);

TYPED_TEST(PreferenceStoreBehaviour, AbsentKeysReadAsDefaults) {
  // The test body belongs to a class template, so the inherited member is only found through
  // this->.
  PreferenceStore& store = *this->store;
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TYPED_TEST(PreferenceStoreBehaviour, ValuesOfEachTypeRoundTrip) {
  PreferenceStore& store = *this->store;
  for (const int value : {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    store.SetInt("int", value);
    // The default 7 is not among the values written, so a lost value cannot pass as a stored one.
    EXPECT_EQ(store.GetInt("int", 7), value);
  }
  for (const float value : {0.1f, -0.0f, 1e-40f /* subnormal */, std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity()}) {
    store.SetFloat("float", value);
    // Bits are compared because -0.0f == 0.0f holds, and a lost sign would go unnoticed with a
    // plain comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("float", 7.0f)), std::bit_cast<uint32_t>(value)) << value;
  }
  // NaN never equals itself, so it is tested apart, and its exact bit pattern is left open.
  store.SetFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.GetFloat("float", 7.0f)));
  for (const std::string& value : {""s, "héllo wörld"s, "with\0nul"s, std::string(100000, 'x'), "'); --"s}) {
    store.SetString("string", value);
    EXPECT_EQ(store.GetString("string", "default"), value) << value.size();
  }
}

TYPED_TEST(PreferenceStoreBehaviour, ReadingWithAnotherTypeGivesTheDefault) {
  PreferenceStore& store = *this->store;
  store.SetInt("int", 12);
  store.SetFloat("float", 12.0f);
  store.SetString("string", "12");  // a numeric-looking string is still not an int
  EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("int"), "");
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetString("float", "d"), "d");
  EXPECT_EQ(store.GetInt("string", -1), -1);
  EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
}

TYPED_TEST(PreferenceStoreBehaviour, SettingReplacesAValueOfAnotherType) {
  PreferenceStore& store = *this->store;
  // A key holds one value of one type: after each change of type the old getter must fall back to
  // its default instead of finding a leftover.
  store.SetInt("key", 5);
  store.SetString("key", "five");
  EXPECT_EQ(store.GetString("key"), "five");
  EXPECT_EQ(store.GetInt("key", -1), -1);
  store.SetFloat("key", 5.5f);
  EXPECT_EQ(store.GetFloat("key"), 5.5f);
  EXPECT_EQ(store.GetString("key", "gone"), "gone");
  store.SetInt("key", 6);
  EXPECT_EQ(store.GetInt("key"), 6);
  EXPECT_EQ(store.GetFloat("key", -1.0f), -1.0f);
}

TYPED_TEST(PreferenceStoreBehaviour, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore& store = *this->store;
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.DeleteKey("a");
  // Deleting a key that was never set must do nothing, and in particular leave "b" alone.
  store.DeleteKey("never-set");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_EQ(store.GetString("b"), "two");
  store.SetInt("a", 3);  // a deleted key can be written again
  EXPECT_EQ(store.GetInt("a"), 3);
}

TYPED_TEST(PreferenceStoreBehaviour, DeleteAllEmptiesTheStoreAndKeepsItUsable) {
  PreferenceStore& store = *this->store;
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  store.DeleteAll();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

TYPED_TEST(PreferenceStoreBehaviour, KeysAreStoredLiterally) {
  PreferenceStore& store = *this->store;
  // Taken as a LIKE pattern, "a_c" would match "abc" and "aXc"; cut at its NUL, "a\0b" would match
  // "a". The empty string is a valid key as well.
  const std::vector<std::string> keys = {
      "'; DROP TABLE prefs; --", "\"quoted\"", "it's", "a_c", "a%c", "?1", "", "key with spaces", "a\0b"s, "ключ"};
  // The value is built from its key, so two keys that ended up in the same row would show as a
  // wrong value.
  for (const auto& key : keys) store.SetString(key, key + "!");
  for (const auto& key : keys) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetString(key), key + "!") << key;
  }
  // Neither pattern characters nor a NUL inside a key may make it match a different key.
  for (const char* other : {"abc", "a", "aXc", "prefs"}) EXPECT_FALSE(store.HasKey(other)) << other;
}

class SqlitePreferenceStoreFile : public testing::Test {
 protected:
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.path().filename().string().starts_with("prefs.db.damaged-")) found.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting gives callers a stable one.
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir;
  fs::path file = dir.path() / "prefs.db";
};

TEST_F(SqlitePreferenceStoreFile, ValuesAndDeletionsSurviveReopening) {
  {
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("int", -123456);
    store.SetFloat("float", 0.1f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("string", "hello\0world"s);
    store.SetInt("retyped", 1);
    store.SetString("retyped", "now text");
    store.SetInt("deleted", 9);
    store.DeleteKey("deleted");
  }
  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("int"), -123456);
  EXPECT_EQ(reopened.GetFloat("float"), 0.1f);
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
  EXPECT_EQ(reopened.GetString("string"), "hello\0world"s);
  EXPECT_EQ(reopened.GetString("retyped"), "now text");
  EXPECT_EQ(reopened.GetInt("retyped", -1), -1);
  EXPECT_FALSE(reopened.HasKey("deleted"));
  reopened.DeleteAll();
  // A second store on the same file, opened while the first is still open, sees the deletion only
  // if it has already reached the disk.
  EXPECT_FALSE(SqlitePreferenceStore(file).HasKey("int"));
}

// SQLite counts the transactions that changed the file in its header (bytes 24-27, big-endian).
std::uint32_t ChangeCounter(const fs::path& file) {
  const std::string header = ReadFile(file);
  // A missing or cut-off file has no counter to read and counts as 0.
  if (header.size() < 28) return 0;
  std::uint32_t counter = 0;
  // Header bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258. The cast to unsigned char keeps bytes from
  // 0x80 up from being sign-extended into the higher bits.
  for (int i = 24; i < 28; ++i) counter = counter << 8 | static_cast<unsigned char>(header[i]);
  return counter;
}

TEST_F(SqlitePreferenceStoreFile, DefaultsAreReadAtOnceAndGoToDiskInOneTransaction) {
  {
    SqlitePreferenceStore store(file);
    // The baseline is taken after opening, because setting up a new file changes the counter too.
    const std::uint32_t opened = ChangeCounter(file);
    {
      const WritingDefaults defaults(store);
      store.SetInt("RateGameNumGames", 20);
      store.SetFloat("Sensitivity", 0.5f);
      store.SetString("TableTexture", "Classic");
      store.SetString("TableTextureXYZ", "digest");
    }
    // The scope has ended but nothing has been written explicitly yet; the reads must already give
    // the new values.
    EXPECT_EQ(store.GetInt("RateGameNumGames"), 20);
    EXPECT_TRUE(store.HasKey("TableTextureXYZ"));
    store.WriteKeptDefaults();
    EXPECT_EQ(ChangeCounter(file), opened + 1) << "four defaults, one transaction";
    // Locals are destroyed in reverse order, so this scope ends before the store does, and the
    // store's closing is what writes UseBanner.
    const WritingDefaults defaults(store);
    store.SetInt("UseBanner", 1);  // kept until the store closes
  }
  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("RateGameNumGames"), 20);
  EXPECT_EQ(reopened.GetFloat("Sensitivity"), 0.5f);
  EXPECT_EQ(reopened.GetString("TableTexture"), "Classic");
  EXPECT_EQ(reopened.GetString("TableTextureXYZ"), "digest");
  EXPECT_EQ(reopened.GetInt("UseBanner"), 1);
}

TEST_F(SqlitePreferenceStoreFile, AKilledGameKeepsEveryChangeAndTheDefaultsWrittenBeforeIt) {
  // The child opens its own store after the fork, since an SQLite connection must not be carried
  // across one. The parent opens the file only once the child is dead.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqlitePreferenceStore store(file);
    {
      const WritingDefaults defaults(store);
      store.SetFloat("Sensitivity", 0.5f);
      store.SetInt("TiltDisabled", 1);
    }
    store.SetInt("TiltDisabled", 0);  // the player's choice over a default not yet on disk
    store.SetString("BallTexture", "Zebra");
    // A deletion must also win over a default of this run that was not written explicitly, or the
    // key would come back on the next start.
    store.DeleteKey("Sensitivity");
    store.SetInt("GameStarts", 2);
    kill(getpid(), SIGKILL);  // no destructor runs
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves that the child died by a signal; a normal exit could have closed the store and written
  // what the test wants to find without it.
  ASSERT_TRUE(WIFSIGNALED(status));
  SqlitePreferenceStore after(file);
  EXPECT_EQ(after.GetInt("TiltDisabled", -1), 0);
  EXPECT_EQ(after.GetString("BallTexture"), "Zebra");
  EXPECT_FALSE(after.HasKey("Sensitivity"));
  EXPECT_EQ(after.GetInt("GameStarts"), 2);
}

TEST_F(SqlitePreferenceStoreFile, CreatesMissingParentFolders) {
  const fs::path nested = dir.path() / "a" / "b" / "prefs.db";
  {
    SqlitePreferenceStore store(nested);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("x", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(SqlitePreferenceStore(nested).GetInt("x"), 1);
}

std::string RandomBytes(std::size_t size) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast keeps
  // the low eight bits of each number.
  std::mt19937 generator(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

// A genuine store file whose schema page is overwritten: SQLite reports it corrupt rather than "not a database".
std::string CorruptStoreFile() {
  TempDir scratch;
  const fs::path file = scratch.path() / "prefs.db";
  // The temporary store is closed at the end of this statement, so the file is complete before it
  // is read.
  SqlitePreferenceStore(file).SetInt("level", 3);
  std::string bytes = ReadFile(file);
  // The first 100 bytes are SQLite's file header and stay intact, so the file is still recognised.
  // The 40 bytes after them begin the schema page's own structure.
  bytes.replace(100, 40, 40, '\xa5');
  return bytes;
}

// A store whose schema is intact but one of its later pages is not: opening and preparing succeed, and
// only the integrity check (or a read of that page) finds the damage.
std::string DamagedDataPageFile() {
  TempDir scratch;
  const fs::path file = scratch.path() / "prefs.db";
  {
    SqlitePreferenceStore store(file);
    // 64 values of 200 bytes make 12800 bytes, more than three pages of 4096, so the data spreads
    // well beyond the schema page.
    for (int i = 0; i < 64; ++i) store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
  std::string bytes = ReadFile(file);
  // The overwritten page covers bytes 12288 to 16383. A file larger than 16384 bytes contains it
  // whole, so the replacement does not change the file's size.
  EXPECT_GT(bytes.size(), 4u * 4096);
  bytes.replace(3 * 4096, 4096, RandomBytes(4096));
  return bytes;
}

// Holds a function instead of the bytes, so the content is built when the test runs. GoogleTest
// finds PrintTo by argument type and shows the name instead of the raw struct.
struct Garbage {
  const char* name;
  std::string (*make)();
  friend void PrintTo(const Garbage& garbage, std::ostream* out) { *out << garbage.name; }
};

class DamagedStoreFile : public SqlitePreferenceStoreFile, public testing::WithParamInterface<Garbage> {};

TEST_P(DamagedStoreFile, IsMovedAsideAndReplacedByAnEmptyStore) {
  const std::string garbage = GetParam().make();
  WriteFile(file, garbage);
  LogCapture log;
  {
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    // The CorruptSchema file was written with level = 3, so an absent key shows that the new store
    // starts empty.
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("fresh", 1);
  }
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  // The copy must hold the original bytes unchanged, so that its content could still be recovered.
  EXPECT_EQ(ReadFile(copies[0]), garbage);
  EXPECT_NE(log.Text().find(file.string()), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find(copies[0].string()), std::string::npos) << log.Text();

  // The name carries the UTC time of the move as YYYYmmddTHHMMSS.
  const std::string name = copies[0].filename().string();
  const std::string stampText = name.substr(std::string("prefs.db.damaged-").size());
  ASSERT_EQ(stampText.size(), 15u) << name;
  ASSERT_EQ(stampText[8], 'T') << name;
  // Reads a run of digits as a number, so "07" gives 7. The date fills positions 0 to 7, the T is
  // at 8, and the time starts at 9.
  const auto digits = [&](std::size_t pos, std::size_t len) {
    const std::string part = stampText.substr(pos, len);
    EXPECT_TRUE(std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
    return std::stoi(part);
  };
  using namespace std::chrono;
  const auto stamp = sys_days{year{digits(0, 4)} / digits(4, 2) / digits(6, 2)} + hours{digits(9, 2)} +
                     minutes{digits(11, 2)} + seconds{digits(13, 2)};
  // Five minutes allow for a slow run, yet a stamp in local time would miss by far more wherever
  // the zone differs from UTC.
  EXPECT_LT(abs(system_clock::now() - stamp), minutes{5}) << name;

  // The replacement is a real store file, and reopening it is not mistaken for damage.
  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

// HeaderThenJunk has the 16 bytes of SQLite's signature, its NUL kept by the s suffix, plus 4080
// random ones: 4096 in all. It looks like a database until the rest is read.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFile,
    testing::Values(Garbage{"Text", [] { return "these are not the settings you are looking for\n"s; }},
                    Garbage{"RandomBytes", [] { return RandomBytes(4096); }},
                    Garbage{"HeaderThenJunk", [] { return "SQLite format 3\0"s + RandomBytes(4080); }},
                    Garbage{"CorruptSchema", CorruptStoreFile},
                    Garbage{"DamagedDataPage", DamagedDataPageFile}),
    [](const testing::TestParamInfo<Garbage>& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreFile, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  // Several moves within the same second must still each land under a name of their own.
  std::vector<std::string> garbage = {"first garbage", "second garbage", "third garbage"};
  // The store closes at the end of each round, so the next garbage overwrites a finished file.
  for (const auto& bytes : garbage) {
    WriteFile(file, bytes);
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
  }
  std::vector<std::string> kept;
  for (const auto& copy : DamagedCopies()) kept.push_back(ReadFile(copy));
  // Only the contents are compared, since the order of the names need not follow the order of the
  // moves. A lost or overwritten copy would leave fewer than three entries.
  std::sort(kept.begin(), kept.end());
  std::sort(garbage.begin(), garbage.end());
  EXPECT_EQ(kept, garbage);
}

TEST_F(SqlitePreferenceStoreFile, AFifoInTheFilesPlaceIsMovedAsideInsteadOfWaitedOn) {
  // Opening a FIFO for reading normally blocks until a writer appears, so a store that simply
  // opened the path could hang here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  SqlitePreferenceStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  store.SetInt("fresh", 1);
  const auto copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(fs::is_fifo(copies[0]));
  EXPECT_EQ(SqlitePreferenceStore(file).GetInt("fresh"), 1);
}

// Another process holding the file: a second SQLite connection with an exclusive transaction.
class HeldStoreFile : public SqlitePreferenceStoreFile {
 protected:
  void Hold() {
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, not at the first write, so the file is held as soon as
    // this returns.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Release() {
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    other = nullptr;
  }
  void TearDown() override {
    // Closes the connection when a test ended before its own Release. The null pointer left by
    // Release prevents a second close.
    if (other) Release();
  }
  sqlite3* other = nullptr;
};

TEST_F(HeldStoreFile, AShortLockIsWaitedForAndNothingIsLost) {
  SqlitePreferenceStore store(file);
  store.SetInt("TiltDisabled", 0);
  Hold();
  // The lock has to be released from another thread, because the main one is blocked inside SetInt
  // meanwhile.
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Release();
  });
  store.SetInt("Sensitivity", 7);      // waits for the lock instead of failing
  const int tilt = store.GetInt("TiltDisabled", 1);
  // Joined before the checks: the thread writes the member that TearDown reads, and a std::thread
  // destroyed unjoined ends the program.
  releaser.join();
  EXPECT_EQ(tilt, 0);
  EXPECT_EQ(SqlitePreferenceStore(file).GetInt("Sensitivity"), 7);
}

TEST_F(HeldStoreFile, AKeyThatCannotBeReadIsNeitherAbsentNorOverwrittenByADefault) {
  // The short timeout makes calls give up after about 100 ms, so the test can see what happens
  // when the lock outlasts the wait.
  SqlitePreferenceStore store(file, /*busyTimeoutMs=*/100);
  store.SetInt("TiltDisabled", 0);
  {
    // The player's value, written by an earlier run, that this run has not read yet.
    SqlitePreferenceStore earlier(file);
    // Written through another store, so the first one has no value of its own to fall back on for
    // this key.
    earlier.SetInt("AudioDisabled", 1);
  }
  Hold();
  // Start-up writes a default only where the key is absent; here it cannot tell, so it must not.
  EXPECT_TRUE(store.HasKey("AudioDisabled"));
  EXPECT_EQ(store.GetInt("TiltDisabled", 1), 0) << "the value this run saw stands in while the file is held";
  store.SetInt("Sensitivity", 3);  // cannot be written yet
  EXPECT_EQ(store.GetInt("Sensitivity"), 3);
  Release();

  // With the file free again the real value 1 is found, not the default 0, so the failed read was
  // not remembered as an absence.
  EXPECT_EQ(store.GetInt("AudioDisabled", 0), 1);
  SqlitePreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("AudioDisabled"), 1);
  EXPECT_EQ(reopened.GetInt("Sensitivity"), 3) << "the held-back change was written once the file was free";
}

TEST_F(HeldStoreFile, DefaultsAndAChangeHeldBackByALockAreWrittenTogetherOnceItIsFree) {
  SqlitePreferenceStore store(file, /*busyTimeoutMs=*/100);
  {
    const WritingDefaults defaults(store);
    store.SetInt("UseBanner", 1);
  }
  Hold();
  store.SetInt("Sensitivity", 3);  // cannot be written yet, nor the default with it
  EXPECT_EQ(store.GetInt("UseBanner"), 1);
  Release();
  EXPECT_EQ(store.GetInt("Sensitivity"), 3);  // the next operation finds the file free
  // A plain connection of its own sees only what has been committed, not what the store merely
  // keeps in memory.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT COUNT(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // The two rows are UseBanner, the kept default, and Sensitivity, the change that was held back.
  EXPECT_EQ(sqlite3_column_int(count, 0), 2) << "on disk while the store is still open";
  // The statement goes first, because sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(count);
  sqlite3_close(reader);
}

TEST_F(SqlitePreferenceStoreFile, FallsBackToMemoryWhenNoFileCanBeUsed) {
  WriteFile(dir.path() / "not-a-folder", "plain file");
  const fs::path unusable[] = {
      dir.path() / "not-a-folder" / "prefs.db",  // parent cannot be created
      dir.path(),                                // the path is a folder
  };
  for (const auto& path : unusable) {
    // A new capture for each path, so an error logged for the first cannot satisfy the check for
    // the second.
    LogCapture log;
    SqlitePreferenceStore store(path);
    EXPECT_FALSE(store.IsPersistent()) << path;
    EXPECT_NE(log.Text().find("error"), std::string::npos) << log.Text();
    store.SetString("k", "v");
    EXPECT_EQ(store.GetString("k"), "v");
  }
  // A file that merely cannot be opened is not damaged, so nothing may be moved aside.
  EXPECT_TRUE(fs::is_directory(dir.path()));
  // The plain file that blocked the parent folder must keep its content, even though the store
  // could not use the path.
  EXPECT_EQ(ReadFile(dir.path() / "not-a-folder"), "plain file");
  EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
}  // namespace platform

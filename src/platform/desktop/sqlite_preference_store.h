#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/memory_preference_store.h"
#include "platform/preference_store.h"

namespace platform {

// Settings kept in a single-table SQLite file. Every change is written at once, so nothing is lost if the game
// is killed; defaults (see PreferenceStore::BeginDefaults) are kept back and written in one transaction with
// the next change, by WriteKeptDefaults, or when the store closes, so a first start does not sync the file
// once for each of them. Opening never fails: a file SQLite reports as not a database or corrupt, one that fails the
// integrity check, or a FIFO or device in the file's place is renamed to "<file>.damaged-<UTC
// YYYYmmddTHHMMSS>[-N]" beside the original and a fresh file takes its place; if no file can be used at all
// (unwritable folder, locked or foreign database, ...), values are kept in memory for this run and an error is
// logged.
//
// Another process holding the file is waited for up to the busy timeout. A key that still cannot be read
// answers HasKey with true (so no default is written over it) and reads as the value this run last saw, else
// the caller's default; a change that cannot be written is kept and written with the next operation that finds
// the file free. Not thread-safe: use one instance from one thread.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr int kBusyTimeoutMs = 2000;

  explicit SqlitePreferenceStore(std::filesystem::path file, int busyTimeoutMs = kBusyTimeoutMs);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // False when the in-memory fallback is in use and nothing will outlive this object.
  bool IsPersistent() const;
  const std::filesystem::path& File() const;

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void BeginDefaults() override;
  void EndDefaults() override;
  // Writes the defaults kept so far, all in one transaction.
  void WriteKeptDefaults();

 private:
  class Database;

  std::filesystem::path file;
  std::unique_ptr<Database> database;  // null when falling back to memory
  MemoryPreferenceStore fallback;
};

}  // namespace platform

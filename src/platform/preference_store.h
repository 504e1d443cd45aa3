#pragma once

#include <string>

namespace platform {

// Persistent small settings, keyed by string. Each key holds one value of one type; reading it as another type
// gives the caller's default, so a value written by an older build under a different type never reads as junk.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(const std::string& key) const = 0;
  // Absent, or stored under another type -> defaultValue.
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  // Each setter replaces whatever value, of any type, the key held.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  // The writes between BeginDefaults and the matching EndDefaults are defaults: values the game writes
  // again whenever their key is missing. A store may keep them back and write them together, with each
  // other or with the next change, since a crash that loses them loses nothing the next start does not
  // make again. Reads see them at once. Pairs may nest.
  virtual void BeginDefaults() {}
  virtual void EndDefaults() {}
};

// Marks the writes made while it lives as defaults (see PreferenceStore::BeginDefaults).
class WritingDefaults {
 public:
  explicit WritingDefaults(PreferenceStore& store) : store_(store) { store_.BeginDefaults(); }
  ~WritingDefaults() { store_.EndDefaults(); }
  WritingDefaults(const WritingDefaults&) = delete;
  WritingDefaults& operator=(const WritingDefaults&) = delete;

 private:
  PreferenceStore& store_;
};

}  // namespace platform

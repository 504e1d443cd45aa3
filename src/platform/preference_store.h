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
};

}  // namespace platform

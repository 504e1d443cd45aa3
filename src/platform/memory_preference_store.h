#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/preference_store.h"

namespace platform {

// Keeps values for the life of the object only: for tests, and as the fallback when no file can be used.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

 private:
  using Value = std::variant<int, float, std::string>;

  template <typename T>
  T Get(const std::string& key, const T& defaultValue) const;

  std::map<std::string, Value, std::less<>> values;
};

}  // namespace platform

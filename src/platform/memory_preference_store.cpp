/*
 * Keeps typed settings in one map whose values are variants of int, float and string. The typed
 * getters share one lookup that also checks the stored type, and a setter overwrites the whole
 * entry, type included.
 */
#include "platform/memory_preference_store.h"

namespace platform {

// A stored value is not converted: after SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5.
template <typename T>
T MemoryPreferenceStore::Get(const std::string& key, const T& defaultValue) const {
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // get_if gives null for another alternative, where std::get would throw.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values.contains(key); }

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  return Get(key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values.insert_or_assign(key, value); }

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { values.insert_or_assign(key, value); }

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  values.insert_or_assign(key, value);
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) { values.erase(key); }

void MemoryPreferenceStore::DeleteAll() { values.clear(); }

}  // namespace platform

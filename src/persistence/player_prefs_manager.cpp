#include "persistence/player_prefs_manager.h"

#include "persistence/md5.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

namespace {

constexpr const char* kDigestSuffix = "XYZ";

std::string DigestKey(const std::string& key) { return key + kDigestSuffix; }

// The secret keeps a value typed in by hand, together with a digest computed by hand, from verifying.
std::string Digest(const std::string& valueText, const std::string& key) {
  return MD5::Md5Sum(valueText + platform::BuildSettings::Get().prefsDigestSecret + key);
}

}  // namespace

void PlayerPrefsManager::SetSafeInt(const std::string& key, int value) {
  auto& prefs = platform::Platform::prefs();
  prefs.SetString(DigestKey(key), Digest(std::to_string(value), key));
  prefs.SetInt(key, value);
}

int PlayerPrefsManager::GetSafeInt(const std::string& key) {
  const auto& prefs = platform::Platform::prefs();
  const std::string stored = prefs.GetString(DigestKey(key));
  const int value = prefs.GetInt(key);
  // Plain comparison: the digest is lowercase hex, an uppercase copy is a hand edit.
  return Digest(std::to_string(value), key) == stored ? value : 0;
}

void PlayerPrefsManager::SetSafeString(const std::string& key, const std::string& value) {
  auto& prefs = platform::Platform::prefs();
  prefs.SetString(DigestKey(key), Digest(value, key));
  prefs.SetString(key, value);
}

std::string PlayerPrefsManager::GetSafeString(const std::string& key) {
  const auto& prefs = platform::Platform::prefs();
  const std::string stored = prefs.GetString(DigestKey(key));
  std::string value = prefs.GetString(key);
  return Digest(value, key) == stored ? value : std::string();
}

}  // namespace rolvex

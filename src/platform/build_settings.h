#pragma once

#include <string>

namespace platform {

// Values fixed when the game is built (config/build-settings.json, or the file named by the
// ROLVEX_BUILD_SETTINGS CMake option). Keys and secrets live there, never in code.
struct BuildSettings {
  std::string cipherKey;          // 32 characters: AES-256 key of the save and settings files
  std::string prefsDigestSecret;  // 10 characters mixed into protected preference digests
  std::string settingsSecretKey;  // 10 characters mixed into the settings file digests
  std::string settingsUrl;        // base address of the settings server; empty = none
  std::string androidPackage;
  std::string gameCenterPrefix;
  std::string facebookPageId;
  std::string facebookPageUrl;
  std::string facebookPageIdClassic;
  std::string facebookPageUrlClassic;

  // Any other key of the file, as text ("" when absent).
  std::string Value(const std::string& key) const;

  static const BuildSettings& Get();
};

}  // namespace platform

#pragma once

#include <map>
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
  std::string gameCenterPrefix;         // Game Center ids are this + the board or achievement name
  std::string gameCenterPrefixClassic;  // the same for the Classic edition
  // Ids from the Android game-services configuration of the app.
  std::string googlePlayLeaderboardHighScore;
  std::string googlePlayLeaderboardTickets;
  std::string googlePlayLeaderboardGames;
  std::map<std::string, std::string> googlePlayAchievements;  // achievement name -> id
  std::string facebookPageId;
  std::string facebookPageUrl;
  std::string facebookPageIdClassic;
  std::string facebookPageUrlClassic;

  // Any other key of the file, as text ("" when absent).
  std::string Value(const std::string& key) const;

  static const BuildSettings& Get();
};

}  // namespace platform

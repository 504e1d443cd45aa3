/*
 * Turns the JSON text built into the program into typed settings. The text is parsed once, on
 * first use, and both the struct's fields and the lookup by key read from that one parsed
 * document. Text that does not parse is logged and replaced by an empty object, so the settings
 * come out blank and no parse error reaches the caller.
 */
#include "platform/build_settings.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace platform {

// `extern` is needed here: a const at namespace scope would otherwise have internal linkage.
extern const char* const kBuildSettingsJson;

namespace {
const nlohmann::json& Document() {
  static const nlohmann::json doc = [] {
    try {
      return nlohmann::json::parse(kBuildSettingsJson);
    } catch (const nlohmann::json::exception& e) {
      spdlog::critical("Build settings are not valid JSON: {}", e.what());
      return nlohmann::json::object();
    }
  }();
  return doc;
}

// Non-string values come back as their JSON text: 42 gives "42" and true gives "true".
std::string Text(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

std::string BuildSettings::Value(const std::string& key) const { return Text(Document(), key.c_str()); }

const BuildSettings& BuildSettings::Get() {
  static const BuildSettings settings = [] {
    const auto& d = Document();
    BuildSettings s;
    s.cipherKey = Text(d, "cipherKey");
    s.prefsDigestSecret = Text(d, "prefsDigestSecret");
    s.settingsSecretKey = Text(d, "settingsSecretKey");
    s.settingsUrl = Text(d, "settingsUrl");
    s.androidPackage = Text(d, "androidPackage");
    s.gameCenterPrefix = Text(d, "gameCenterPrefix");
    s.gameCenterPrefixClassic = Text(d, "gameCenterPrefixClassic");
    s.googlePlayLeaderboardHighScore = Text(d, "googlePlayLeaderboardHighScore");
    s.googlePlayLeaderboardTickets = Text(d, "googlePlayLeaderboardTickets");
    s.googlePlayLeaderboardGames = Text(d, "googlePlayLeaderboardGames");
    if (auto it = d.find("googlePlayAchievements"); it != d.end() && it->is_object()) {
      for (const auto& [name, id] : it->items()) {
        // An id that is not a string is skipped, so its name gets no map entry.
        if (id.is_string()) s.googlePlayAchievements[name] = id.get<std::string>();
      }
    }
    s.facebookPageId = Text(d, "facebookPageId");
    s.facebookPageUrl = Text(d, "facebookPageUrl");
    s.facebookPageIdClassic = Text(d, "facebookPageIdClassic");
    s.facebookPageUrlClassic = Text(d, "facebookPageUrlClassic");
    // Only logged: the settings are still returned, and the AES functions in crypto.cpp refuse a
    // key of any other length.
    if (s.cipherKey.size() != 32) spdlog::critical("Build setting cipherKey must be 32 characters");
    return s;
  }();
  return settings;
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
struct RemoteConfigUpdate;
}

namespace rolvex {

// Static facade for analytics events, screen views, user properties and remote configuration.
// Silent until the service reports itself available (only ever on Android and iOS): a report made
// earlier, offline or without the SDK is dropped, never queued.
class Analytics {
 public:
  enum class DIMENSION {
    FACEBOOK_CLICKER = 0,
    GAMECENTER_CLICKER = 1,
    LEADERBOARDS_CLICKER = 2,
    ACHIEVEMENTS_CLICKER = 3,
    CHALLENGES_CLICKER = 4,
    RATED_GAME = 5,
  };
  // The user property name of a dimension: its enumeration name.
  static const char* DimensionName(DIMENSION dimension);

  static inline const std::string LEVEL_NAME = "Default Level";
  static constexpr std::int64_t HIGH_SCORE_THRESHOLD = 2200;
  static constexpr std::int64_t DEFAULT_RATE_GAME_MIN_GAMES = 100;

  static void Init();
  // At application end: stops listening for live configuration changes.
  static void Shutdown();
  static bool isServiceAvailable() { return serviceAvailable_; }

  static void SetUserProperty(DIMENSION index, const std::string& property);
  static void TrackScreen(const std::string& screenName);
  static void LogLevelStart(const std::string& table, const std::string& ball);
  static void LogLevelEnd();
  static void LogScore(std::int64_t score);
  static void LogHighScore(std::int64_t score);
  static void LogSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                      std::int64_t val);
  static void LogUnlockAchievement(const std::string& id);
  static void LogAdReward(const std::string& context, const std::string& reward_type, const std::string& reward,
                          std::int64_t value);
  static void LogAdCrossPromo(const std::string& medium, const std::string& ad_content);
  static void LogEvent(const std::string& category, const std::string& action, const std::string& label,
                       std::int64_t value);
  static void LogEventCustom(const std::string& eventName, const std::string& parameterName,
                             const std::string& parameterValue);
  // 0 off Android and iOS, and until the service is available.
  static std::int64_t GetRemoteConfigLongValue(const std::string& key);

 private:
  static void SetRemoteConfigDefaults();
  static void FetchRemoteConfig();
  static void ActivateRetrievedRemoteConfigValues(bool fetchSucceeded);
  static void OnFetchAndActivateSuccessful();
  static void ActivateValuesOnConfigUpdate(const platform::RemoteConfigUpdate& update);
  static void UpdateKeys();

  static inline bool serviceAvailable_ = false;
  // A new run (Init after Shutdown) gets a new number, so the answers of an earlier run's tasks are
  // recognised and dropped.
  static inline unsigned run_ = 0;
  static inline bool listening_ = false;
  static inline std::size_t updateListener_ = 0;
};

}  // namespace rolvex

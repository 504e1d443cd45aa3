#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rolvex {

// Static facade for analytics events, screen views, user properties and remote configuration.
// Silent until the service reports itself available (only ever on Android and iOS).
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
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static void Init();
  static void Shutdown();
  static bool isServiceAvailable() { return serviceAvailable_; }

  static void SetUserProperty(DIMENSION dimension, const std::string& value);
  static void LogEvent(const std::string& name, const Parameters& parameters = {});
  static void TrackScreen(const std::string& screenName);

 private:
  static inline bool serviceAvailable_ = false;
};

}  // namespace rolvex

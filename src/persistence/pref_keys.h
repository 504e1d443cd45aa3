#pragma once

#include <string>
#include <string_view>

// Every preference key of the game, so each key text is spelled in one place.
namespace rolvex::prefkeys {

// Sound and start-up.
inline constexpr const char* kAudioDisabled = "AudioDisabled";  // int, 1 = sound off
inline constexpr const char* kGameStarts = "GameStarts";        // int, number of application starts

// Rating prompts.
inline constexpr const char* kRateGameNumGames = "RateGameNumGames";            // int
inline constexpr const char* kShowMainMenuRateGame = "ShowMainMenuRateGame";    // int, 1 = offer the rate button
inline constexpr const char* kRatedGameVersion = "RatedGameVersion";            // text, present = has rated
inline constexpr const char* kInAppRateGameMinGames = "InAppRateGameMinGames";  // int
inline constexpr const char* kInAppRateGameLast = "InAppRateGameLast";          // int

// Banners.
inline constexpr const char* kUseAdmobBanner = "UseAdmobBanner";              // int, 1 = show the AdMob banner
inline constexpr const char* kDefaultBannerNetwork = "DefaultBannerNetwork";  // text

// Selected table theme and ball design; protected, written through PlayerPrefsManager.
inline constexpr const char* kTableTexture = "TableTexture";
inline constexpr const char* kBallTexture = "BallTexture";

// Tilt steering.
inline constexpr const char* kTiltDisabled = "TiltDisabled";  // int, 1 = tilt off
inline constexpr const char* kSensitivity = "Sensitivity";    // float

// Earned achievements flags (int, 1 = earned).
inline constexpr const char* kPerfectBonus = "PerfectBonus";
inline constexpr const char* kPerfect50 = "Perfect50";
inline constexpr const char* kPerfect100 = "Perfect100";
inline constexpr const char* kOnFire = "OnFire";
inline constexpr const char* kBurningUp = "BurningUp";

// Ad mediation.
inline constexpr const char* kInterstitialInterval = "InterstitialInterval";      // int, games between interstitials
inline constexpr const char* kFreeTicketsVideoReward = "FreeTicketsVideoReward";  // int, tickets per rewarded video
inline constexpr int kFreeTicketsVideoRewardDefault = 20;
inline constexpr const char* kDisablePXRAAd = "DisablePXRAAd";                    // int, 1 = that house ad is off
inline constexpr const char* kForcePXRAAd = "ForcePXRAAd";                        // int, 1 = that house ad is forced

// Tracking permission.
inline constexpr const char* kAttReplied = "Att_Replied";  // int, 1 = the question was answered

// Tier and priority of an ad network at a placement, e.g. AdTierKey("ADMOB", "GameOver") is
// "ADMOB-GameOver-Tier". `network` and `location` are the enumerator names.
inline std::string AdTierKey(std::string_view network, std::string_view location) {
  std::string key;
  key.reserve(network.size() + location.size() + 6);
  key.append(network).append("-").append(location).append("-Tier");
  return key;
}
inline std::string AdPriorityKey(std::string_view network, std::string_view location) {
  std::string key;
  key.reserve(network.size() + location.size() + 10);
  key.append(network).append("-").append(location).append("-Priority");
  return key;
}

}  // namespace rolvex::prefkeys

namespace rolvex {
using prefkeys::AdPriorityKey;
using prefkeys::AdTierKey;
}  // namespace rolvex

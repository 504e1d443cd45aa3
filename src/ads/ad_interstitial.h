#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "persistence/pref_keys.h"
#include "engine/routine.h"

namespace rolvex {

// Decides which ad network serves each placement: per placement an ordered list of networks with a
// tier and a priority, walked in a rotating order until one shows an ad, with the house interstitial or
// the "No Video Available" alert as fallback. Also paces the game-over placement and grants the
// free-tickets reward that follows a rewarded video.
class AdInterstitial : public engine::Component {
 public:
  enum class LOCATION { StartUp = 0, GameOver = 1, FreeTicketsVideo = 2, TOTAL = 3 };
  enum class NETWORK { TALVOR = 0, ADMOB = 1, ADMOB_VIDEO_REWARDED = 2, ADMOB_APP_OPEN = 3, TOTAL = 4 };

  // One entry of a placement's list; -1 means "not configured".
  struct Network {
    NETWORK network = NETWORK::TALVOR;
    std::int32_t tier = -1;
    std::int32_t priority = -1;
    bool enabled() const { return tier > 0 && priority > 0; }
  };
  struct Mediation {
    std::string name;
    LOCATION location = LOCATION::StartUp;
    std::vector<Network> networks;
    std::int32_t index = 0;  // rotation cursor into networks
  };

  static constexpr const char* mediationFile = "mediation.txt";
  static constexpr const char* INTERSTITIAL_INTERVAL_KEY = "InterstitialInterval";
  static constexpr int freeTicketsVideoReward = prefkeys::kFreeTicketsVideoRewardDefault;
  static constexpr const char* FREE_TICKETS_VIDEO_REWARD_KEY = "FreeTicketsVideoReward";
  static constexpr const char* DISABLE_PXRA_AD_KEY = "DisablePXRAAd";
  static constexpr int DISABLE_PXRA_AD_DEFAULT = 1;
  static constexpr const char* FORCE_PXRA_AD_KEY = "ForcePXRAAd";
  static constexpr int FORCE_PXRA_AD_DEFAULT = 0;

  static const char* NetworkName(NETWORK network);
  static const char* LocationName(LOCATION location);
  static std::string GetTierKey(NETWORK network, LOCATION location);
  static std::string GetPriorityKey(NETWORK network, LOCATION location);

  static AdInterstitial* instance() { return _instance; }

  // Scene data: the built-in table, whether it is used, and the built-in interval. Set before Awake.
  bool useLocal = true;
  std::vector<Mediation> localMediations;
  std::int32_t gameOverInterval = 1;
  // Reads the scene's "adMediation": {"useLocal", "gameOverInterval", "mediations": [{"name", "location",
  // "networks": [{"network", "tier", "priority"}]}]}, enumerator names as texts; unknown names are skipped.
  void ApplySceneData(const nlohmann::json& sceneTuning);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Requests the ad of a placement.
  void ShowAd(LOCATION location);

  // Grants the free-tickets reward once per clock reading and raises VideoRewarded (the application
  // flow saves on it).
  void VideoReward();

  bool IsUsingNetwork(NETWORK network, LOCATION location) const;
  bool IsUsingNetwork(NETWORK network) const;

  engine::Event<const engine::EventArgs&> VideoRewarded;

  // Rebuilds the table in force from the built-in table or the stored preferences.
  void SetMasterMediation();
  Network GetLocalMediationInfo(LOCATION location, NETWORK network) const;
  // Stores a number of the verified mediation file as an integer preference of the same name, when the
  // object has the key. False when the value is not a number that fits 32 bits: the storing ends there.
  static bool StoreSettings(const nlohmann::json& hashTable, const std::string& key);
  // Stores a verified mediation file in the fixed key order and rebuilds the table.
  void ApplyMediationSettings(const nlohmann::json& hashTable);
  engine::Routine GetMediationSettings();

  const Mediation& masterMediation(LOCATION location) const { return masterMediations[static_cast<int>(location)]; }
  std::int32_t gameOverAttemptCount() const { return gameOverAttempt; }

  // The clock the reward guard reads (local time); replaceable for tests.
  using Clock = std::chrono::system_clock;
  static inline Clock::time_point (*now)() = [] { return Clock::now(); };

 private:
  // Tries one entry; true when it showed an ad.
  bool TryNetwork(const Network& entry);

  static inline AdInterstitial* _instance = nullptr;
  engine::Event<const engine::EventArgs&>::HandlerId videoRewardConfirmedId = 0;
  std::array<Mediation, 3> masterMediations;
  std::int32_t gameOverAttempt = 0;
  Clock::time_point lastIncentivizedVideo = Clock::time_point::min();
};

}  // namespace rolvex

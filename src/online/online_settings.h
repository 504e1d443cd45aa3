#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/routine.h"

namespace rolvex {

// The settings file fetched at every start: its verified values go into the preference store,
// where the rate button and the banners read them; whatever the outcome, the house-ad loading
// follows.
class OnlineSettings {
 public:
  // Downloads, verifies and stores the settings file, then starts the house-ad loading.
  static engine::Routine GetOnlineSettings();

  // Stores the known keys of a settings object in their fixed order, integers rounded half to
  // even. A value that is not a 32-bit integer ends the storing at its key (the keys before it
  // stay) and false is returned.
  static bool Store(const nlohmann::json& settings);

  // What the end of the fetch starts. The house banner and house interstitial controllers set
  // these to start their loading routines while they exist, and clear them when destroyed.
  static inline std::function<void()> houseBannerLoader;
  static inline std::function<void()> houseInterstitialLoader;
  // Requests the start-up ad placement; the ad mediation sets it while it exists.
  static inline std::function<void()> startUpAdRequester;

  // The house banner when banners are in use, then the house interstitial, whose loader requests
  // the start-up ad placement when it is done.
  static void StartAdLoading();
};

}  // namespace rolvex

#include "ads/ad_interstitial.h"

#include <spdlog/spdlog.h>

#include "flow/game_flow.h"
#include "gameplay/score_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

void AdInterstitial::Awake() { _instance = this; }

void AdInterstitial::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AdInterstitial::ShowAd(LOCATION location) {
  // Ads exist only on the phones.
  if (!platform::Platform::IsMobile()) return;
  spdlog::debug("Ad requested for placement {}", static_cast<int>(location));
}

void AdInterstitial::VideoReward() {
  const Clock::time_point current = now();
  // A second grant at the same clock reading is the same reward delivered twice.
  if (current == lastIncentivizedVideo) return;
  lastIncentivizedVideo = current;
  ScoreManager::AddTickets(platform::Platform::prefs().GetInt(prefkeys::kFreeTicketsVideoReward, freeTicketsVideoReward));
  VideoRewarded.Invoke(engine::EventArgs::Empty);
  if (GameFlow* flow = GameFlow::instance()) flow->SaveGameData();
}

}  // namespace rolvex

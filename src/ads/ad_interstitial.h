#pragma once

#include <chrono>

#include "engine/component.h"
#include "engine/event.h"

namespace rolvex {

// Ad placements and the free-tickets reward that follows a rewarded video.
class AdInterstitial : public engine::Component {
 public:
  enum class LOCATION { StartUp = 0, GameOver = 1, FreeTicketsVideo = 2, TOTAL = 3 };
  enum class NETWORK { TALVOR = 0, ADMOB = 1, ADMOB_VIDEO_REWARDED = 2, ADMOB_APP_OPEN = 3, TOTAL = 4 };

  static constexpr int freeTicketsVideoReward = 20;

  static AdInterstitial* instance() { return _instance; }

  void Awake() override;
  void OnDestroy() override;

  // Requests the ad of a placement.
  void ShowAd(LOCATION location);

  // Grants the free-tickets reward once per clock reading, raises VideoRewarded and saves.
  void VideoReward();

  engine::Event<const engine::EventArgs&> VideoRewarded;

  // The clock the reward guard reads (local time); replaceable for tests.
  using Clock = std::chrono::system_clock;
  static inline Clock::time_point (*now)() = [] { return Clock::now(); };

 private:
  static inline AdInterstitial* _instance = nullptr;
  Clock::time_point lastIncentivizedVideo = Clock::time_point::min();
};

}  // namespace rolvex

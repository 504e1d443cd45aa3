#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/admob_full_screen_ad.h"

namespace rolvex {

// The SDK's rewarded video, loaded at initialisation and again after every showing.
class AdmobRewarded : public AdmobFullScreenAd<platform::RewardedAd> {
 public:
  // Shows the held video; `userRewardEarnedCallback` runs after it closes, only when the reward was earned.
  void Show(std::function<void()> userRewardEarnedCallback);

 protected:
  void OnClosed() override;
  void RequestAd(
      const std::string& adUnit,
      std::function<void(std::shared_ptr<platform::RewardedAd>, const platform::AdError&)> onLoaded) override;

 private:
  bool _rewardEarned = false;
  std::function<void()> _userRewardEarnedCallback;
};

}  // namespace rolvex

/*
 * Shows the held rewarded video and remembers whether its reward was reported, so that OnClosed()
 * can pay it out before requesting the next video.
 */
#include "ads/admob_rewarded.h"

#include "ads/admob_banner.h"
#include "ads/house_ads.h"
#include "engine/audio.h"
#include "platform/platform.h"

namespace rolvex {

void AdmobRewarded::Show(std::function<void()> userRewardEarnedCallback) {
  // Cleared first, so a reward from an earlier video cannot count for this one. If no video is
  // ready, the new callback is dropped without being called.
  _rewardEarned = false;
  if (!IsLoaded()) return;
  engine::Ref<AdmobRewarded> self(this);
  _userRewardEarnedCallback = std::move(userRewardEarnedCallback);
  ad()->Show([self](const platform::Reward&) {
    if (self) self->_rewardEarned = true;
  });
}

void AdmobRewarded::OnClosed() {
  engine::AudioListener::SetPause(false);
  // The reward is granted only after the video has closed, and only when the SDK reported it.
  if (_rewardEarned) {
    // Moved out and cleared before the call, so the callback runs once and finds the state already
    // reset.
    std::function<void()> callback = std::move(_userRewardEarnedCallback);
    _userRewardEarnedCallback = nullptr;
    _rewardEarned = false;
    if (callback) callback();
  }
  SetTries(1);
  Load(adUnit());
  if (AdmobBanner* b = banner()) {
    b->Show();
    // Checked after Show(), which may have switched the house banners on for lack of a view.
    if (b->isLoaded()) HouseAds::current().ShowAdBanners(false);
  }
}

void AdmobRewarded::RequestAd(
    const std::string& adUnit,
    std::function<void(std::shared_ptr<platform::RewardedAd>, const platform::AdError&)> onLoaded) {
  if (platform::AdsSdk* sdk = platform::Platform::ads()) sdk->LoadRewarded(adUnit, std::move(onLoaded));
}

}  // namespace rolvex

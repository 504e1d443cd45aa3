#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "platform/ads_sdk.h"

namespace rolvex {

class AdmobBanner;

// What interstitials and rewarded videos share: one held ad of a remembered unit, loads retried after
// 1, 4, 9, 16 and 25 seconds of game time, and the audio pause while the ad covers the screen.
template <class Ad>
class AdmobFullScreenAd : public engine::Component {
 public:
  static constexpr int MAX_TRIES = 5;

  void Awake() override;
  void OnDestroy() override { DestroyAd(); }

  void Load(const std::string& adUnit);
  bool IsLoaded() const { return _ad && _ad->CanShowAd(); }

 protected:
  virtual void OnClosed() = 0;
  void OnOpened();
  void SetTries(int tries) { _tries = tries; }
  const std::string& adUnit() const { return _adUnit; }
  AdmobBanner* banner() const { return _admobBanner.get(); }
  const std::shared_ptr<Ad>& ad() const { return _ad; }

  // The SDK's load call for this kind of ad.
  virtual void RequestAd(const std::string& adUnit,
                         std::function<void(std::shared_ptr<Ad>, const platform::AdError&)> onLoaded) = 0;

 private:
  void OnLoaded(std::shared_ptr<Ad> ad, const platform::AdError& error);
  void Hold(std::shared_ptr<Ad> ad);
  void DestroyAd();
  engine::Routine RetryLoad(float seconds);

  std::shared_ptr<Ad> _ad;
  std::string _adUnit;
  int _tries = 0;
  engine::Ref<AdmobBanner> _admobBanner;
  engine::Subscription<> openedSubscription;
  engine::Subscription<> closedSubscription;
  engine::Subscription<const std::string&> failedToShowSubscription;
};

}  // namespace rolvex

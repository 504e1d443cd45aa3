#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/admob_full_screen_ad.h"

namespace rolvex {

// The SDK's interstitial: loaded on request, shown by the mediation, loaded again after it closes.
class AdmobInterstitial : public AdmobFullScreenAd<platform::InterstitialAd> {
 public:
  void Show();

 protected:
  void OnClosed() override;
  void RequestAd(
      const std::string& adUnit,
      std::function<void(std::shared_ptr<platform::InterstitialAd>, const platform::AdError&)> onLoaded) override;
};

}  // namespace rolvex

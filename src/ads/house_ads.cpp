/*
 * Routes house-ad calls to the installed implementation, by default one that looks up the
 * controllers on each call and so copes with their coming and going.
 */
#include "ads/house_ads.h"

#include "ads/ad_banner_controller.h"
#include "ads/ad_interstitial_controller.h"

namespace rolvex {

namespace {
// The game's own house banner and interstitial, while their controllers exist.
class HouseAdControllers final : public HouseAds {
 public:
  bool ShowInterstitial() override {
    AdInterstitialController* interstitial = AdInterstitialController::instance();
    return interstitial && interstitial->Show(true);
  }
  void ShowAdBanners(bool show) override {
    if (AdBannerController* banner = AdBannerController::instance()) banner->ShowAdBanners(show);
  }
};

// A function-local static is built on first use, so it works whatever the order of static
// initialisation.
std::shared_ptr<HouseAds>& Slot() {
  static std::shared_ptr<HouseAds> slot = std::make_shared<HouseAdControllers>();
  return slot;
}
}  // namespace

HouseAds& HouseAds::current() { return *Slot(); }

void HouseAds::Install(std::shared_ptr<HouseAds> houseAds) {
  // Replacing the slot releases the old object, so do not keep a reference from current() across
  // this call.
  Slot() = houseAds ? std::move(houseAds) : std::make_shared<HouseAdControllers>();
}

}  // namespace rolvex

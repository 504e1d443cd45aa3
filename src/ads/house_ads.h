#pragma once

#include <memory>

namespace rolvex {

// What the mediation and the AdMob adapter need of the game's own house ads: the full-screen house
// interstitial and the switch of the rotating house banners. By default these are the house-ad
// controllers of the start scene (nothing shows while they or their panels do not exist); tests
// install their own.
class HouseAds {
 public:
  virtual ~HouseAds() = default;
  // Shows the house interstitial; false when it cannot show (its panel is not loaded).
  virtual bool ShowInterstitial() = 0;
  // Switches the house banners on or off.
  virtual void ShowAdBanners(bool show) = 0;

  static HouseAds& current();
  // Null goes back to the house-ad controllers.
  static void Install(std::shared_ptr<HouseAds> houseAds);
};

}  // namespace rolvex

#include "ads/house_ads.h"

#include <spdlog/spdlog.h>

namespace rolvex {

namespace {
class NoHouseAds final : public HouseAds {
 public:
  bool ShowInterstitial() override {
    spdlog::debug("No house ad available");
    return false;
  }
  void ShowAdBanners(bool show) override { spdlog::debug("House banners {} (none available)", show ? "on" : "off"); }
};

std::shared_ptr<HouseAds>& Slot() {
  static std::shared_ptr<HouseAds> slot = std::make_shared<NoHouseAds>();
  return slot;
}
}  // namespace

HouseAds& HouseAds::current() { return *Slot(); }

void HouseAds::Install(std::shared_ptr<HouseAds> houseAds) {
  Slot() = houseAds ? std::move(houseAds) : std::make_shared<NoHouseAds>();
}

}  // namespace rolvex

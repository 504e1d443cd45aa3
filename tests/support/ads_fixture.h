#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "ads/house_ads.h"
#include "engine/audio.h"
#include "support/fake_ads_sdk.h"
#include "support/game_fixture.h"

namespace testing_support {

// Records the house-ad calls; the house interstitial shows only when `loaded`.
class RecordingHouseAds : public rolvex::HouseAds {
 public:
  bool loaded = true;
  int interstitialRequests = 0;
  int interstitialsShown = 0;
  std::vector<bool> bannerSwitches;
  bool ShowInterstitial() override {
    ++interstitialRequests;
    if (loaded) ++interstitialsShown;
    return loaded;
  }
  void ShowAdBanners(bool show) override { bannerSwitches.push_back(show); }
};

// The real start scene on a device profile, with the scriptable ads SDK and recorded house ads.
class AdsFixture : public GameFixture {
 protected:
  void SetUp() override { BootWithAds("android"); }
  void TearDown() override {
    GameFixture::TearDown();
    rolvex::HouseAds::Install(nullptr);
    engine::AudioListener::SetPause(false);
  }

  // `script` runs before the game boots, so Admob's start sees it.
  void BootWithAds(const std::string& device, std::function<void(FakeAdsSdk&)> script = nullptr) {
    sdk = std::make_shared<FakeAdsSdk>();
    if (script) script(*sdk);
    UseAdsSdk(sdk);
    Boot(device);
    house = std::make_shared<RecordingHouseAds>();
    rolvex::HouseAds::Install(house);
    engine::AudioListener::SetPause(false);
    Frames(2);
  }
  // Completes consent and initialisation as a consent-free device would see it.
  void FinishInitialisation() {
    while (!sdk->consentUpdates.empty()) sdk->AnswerConsentUpdate();
    while (!sdk->initializations.empty()) sdk->AnswerInitialization(true);
  }

  rolvex::AdInterstitial& mediation() { return *rolvex::AdInterstitial::instance(); }
  rolvex::Admob& admob() { return *rolvex::Admob::instance(); }

  int Alerts(const std::string& title) {
    int n = 0;
    if (auto* p = plugin()) {
      for (const auto& call : p->calls())
        n += call.method.rfind("_ShowAlert", 0) == 0 && !call.args.empty() && call.args[0] == title;
    }
    return n;
  }

  std::shared_ptr<FakeAdsSdk> sdk;
  std::shared_ptr<RecordingHouseAds> house;
};

}  // namespace testing_support

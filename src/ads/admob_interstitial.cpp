/*
 * Shows the held interstitial and, once it closes, restores sound and banner and requests the next
 * one.
 */
#include "ads/admob_interstitial.h"

#include "ads/admob_banner.h"
#include "ads/house_ads.h"
#include "engine/audio.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

void AdmobInterstitial::Show() {
  if (IsLoaded()) ad()->Show();
}

void AdmobInterstitial::OnClosed() {
  engine::AudioListener::SetPause(false);
  SetTries(1);
  // Must come before the banner's Show(), which turns the house banners on again when there is no
  // banner view.
  HouseAds::current().ShowAdBanners(false);
  if (platform::Platform::prefs().GetInt(prefkeys::kUseAdmobBanner) == 1) {
    if (AdmobBanner* b = banner()) b->Show();
  }
  Load(adUnit());
}

void AdmobInterstitial::RequestAd(
    const std::string& adUnit,
    std::function<void(std::shared_ptr<platform::InterstitialAd>, const platform::AdError&)> onLoaded) {
  // Without an SDK onLoaded is never called, so no failure is counted and no retry starts.
  if (platform::AdsSdk* sdk = platform::Platform::ads()) sdk->LoadInterstitial(adUnit, std::move(onLoaded));
}

}  // namespace rolvex

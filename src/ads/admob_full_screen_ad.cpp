/*
 * Runs the life of one full-screen ad: request, hold, show, and load again. RequestAd() of the
 * derived class hands its result to OnLoaded(), which either holds the ad and subscribes to its
 * events or schedules a retry. OnOpened() pauses the sound and hides the banners, and the derived
 * OnClosed() has to undo that and ask for the next ad.
 */
#include "ads/admob_full_screen_ad.h"

#include <spdlog/spdlog.h>

#include "ads/admob_banner.h"
#include "ads/house_ads.h"
#include "engine/audio.h"
#include "engine/game_object.h"

namespace rolvex {

// With no parent or no banner among the siblings, banner() stays null, so its callers test it.
template <class Ad>
void AdmobFullScreenAd<Ad>::Awake() {
  // The banner is a sibling under the "Admob" object.
  if (engine::Transform* parent = transform().parent()) {
    for (engine::Transform* child : parent->children()) {
      if (AdmobBanner* banner = child->gameObject().template GetComponent<AdmobBanner>()) _admobBanner = banner;
    }
  }
}

// Drops the held ad at once, so IsLoaded() is false until the new request completes.
template <class Ad>
void AdmobFullScreenAd<Ad>::Load(const std::string& adUnit) {
  _adUnit = adUnit;
  DestroyAd();
  engine::Ref<AdmobFullScreenAd> self(this);
  RequestAd(adUnit, [self](std::shared_ptr<Ad> ad, const platform::AdError& error) {
    if (self) self->OnLoaded(std::move(ad), error);
  });
}

template <class Ad>
void AdmobFullScreenAd<Ad>::OnLoaded(std::shared_ptr<Ad> ad, const platform::AdError& error) {
  if (ad && !error) {
    Hold(std::move(ad));
    return;
  }
  // The wait is the square of the failure count: the third failure waits 9 seconds, and the sixth
  // exceeds MAX_TRIES and schedules nothing. A successful load does not reset the count. After
  // SetTries(1) the next failure counts as the second and waits 4 seconds.
  ++_tries;
  spdlog::info("Ad unit {} failed to load ({}), failure {}", _adUnit, error.value_or("no ad"), _tries);
  if (_tries <= MAX_TRIES) StartRoutine(RetryLoad(static_cast<float>(_tries * _tries)));
}

template <class Ad>
engine::Routine AdmobFullScreenAd<Ad>::RetryLoad(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // Reads the unit after the wait, so a Load() of another unit in the meantime decides what is
  // retried.
  Load(_adUnit);
}

template <class Ad>
void AdmobFullScreenAd<Ad>::Hold(std::shared_ptr<Ad> ad) {
  // Two loads in flight can both complete; only the newer ad is kept.
  DestroyAd();
  _ad = std::move(ad);
  engine::Ref<AdmobFullScreenAd> self(this);
  openedSubscription = engine::Subscription<>(_ad->OnOpened, [self] {
    if (self) self->OnOpened();
  });
  closedSubscription = engine::Subscription<>(_ad->OnClosed, [self] {
    if (self) self->OnClosed();
  });
  failedToShowSubscription =
      engine::Subscription<const std::string&>(_ad->OnFailedToShow, [self](const std::string& error) {
        if (!self) return;
        spdlog::info("Ad unit {} failed to show: {}", self->_adUnit, error);
        self->Load(self->_adUnit);
      });
}

template <class Ad>
void AdmobFullScreenAd<Ad>::DestroyAd() {
  if (!_ad) return;
  openedSubscription.Reset();
  closedSubscription.Reset();
  failedToShowSubscription.Reset();
  // _ad is emptied before Destroy() runs, so anything called from there already finds no held ad.
  std::shared_ptr<Ad> ad = std::move(_ad);
  _ad.reset();
  ad->Destroy();
}

template <class Ad>
void AdmobFullScreenAd<Ad>::OnOpened() {
  engine::AudioListener::SetPause(true);
  if (AdmobBanner* b = banner()) b->Hide();
  HouseAds::current().ShowAdBanners(false);
}

// The member templates are defined in this source file, so each ad type in use needs its
// instantiation here, or linking fails.
template class AdmobFullScreenAd<platform::InterstitialAd>;
template class AdmobFullScreenAd<platform::RewardedAd>;

}  // namespace rolvex

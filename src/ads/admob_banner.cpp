/*
 * Puts the SDK's banner at the top of the screen and trades places with the house banners, which
 * go off when it loads and come on when it fails. Load() builds a new view and wires its events,
 * and Show() and Hide() then act on that view. The view, the loaded flag and the visible flag
 * together decide the room reported to BannerRoom, so ReportRoom() follows changes to them.
 */
#include "ads/admob_banner.h"

#include <spdlog/spdlog.h>

#include "ads/house_ads.h"
#include "engine/audio.h"
#include "engine/screen.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "state/banner_room.h"

namespace rolvex {

namespace {
// The full screen width in density-independent pixels, the unit the SDK sizes banners in.
int ScreenWidthDp() {
  // 160 dpi is one pixel per dp: 1080 pixels at 480 dpi give a density of 3 and 360 dp. An unknown
  // dpi of 0 falls back to a density of 1.
  const float density = engine::Screen::dpi() > 0 ? engine::Screen::dpi() / 160.0f : 1.0f;
  return static_cast<int>(static_cast<float>(engine::Screen::width()) / density);
}
}  // namespace

void AdmobBanner::Load(const std::string& adUnit) {
  platform::AdsSdk* sdk = platform::Platform::ads();
  if (!sdk) return;
  _adUnit = adUnit;
  if (_bannerView) {
    // Unsubscribed before it is destroyed, so the old view's events can no longer change the flags
    // of the new one.
    Unsubscribe();
    _bannerView->Destroy();
    _bannerView.reset();
  }
  _isVisible = true;  // a banner view shows as soon as it has loaded, until hidden
  // There is no view at this point, so this reports 0 whatever _isLoaded still says.
  ReportRoom();
  _bannerView = sdk->CreateBannerView(adUnit, platform::AdSize{ScreenWidthDp(), true}, platform::AdPosition::Top);
  if (!_bannerView) return;
  engine::Ref<AdmobBanner> self(this);
  loadedSubscription = engine::Subscription<>(_bannerView->OnLoaded, [self] {
    if (!self) return;
    self->_isLoaded = true;
    self->ReportRoom();
    HouseAds::current().ShowAdBanners(false);
  });
  failedSubscription =
      engine::Subscription<const std::string&>(_bannerView->OnLoadFailed, [self](const std::string& e) {
        if (!self) return;
        spdlog::info("Banner {} failed to load: {}", self->_adUnit, e);
        self->_isLoaded = false;
        self->ReportRoom();
        HouseAds::current().ShowAdBanners(true);
      });
  openedSubscription =
      engine::Subscription<>(_bannerView->OnFullScreenOpened, [] { engine::AudioListener::SetPause(true); });
  closedSubscription =
      engine::Subscription<>(_bannerView->OnFullScreenClosed, [] { engine::AudioListener::SetPause(false); });
  // Cleared before the request, so isLoaded() is true only once this view's own loaded event
  // arrives.
  _isLoaded = false;
  _bannerView->Load();
}

void AdmobBanner::Show() {
  // Without a view the house banners fill in, whatever the preference says. With a view, a
  // preference other than 1 leaves everything as it is.
  if (!_bannerView) {
    HouseAds::current().ShowAdBanners(true);
  } else if (platform::Platform::prefs().GetInt(prefkeys::kUseAdmobBanner) == 1) {
    _bannerView->Show();
    _isVisible = true;
    ReportRoom();
  }
}

void AdmobBanner::Hide() {
  if (!_bannerView) return;
  _bannerView->Hide();
  _isVisible = false;
  ReportRoom();
}

void AdmobBanner::ReportRoom() { BannerRoom::Set(_bannerView && _isLoaded && _isVisible ? BannerRoom::kBannerHeight : 0.0f); }

void AdmobBanner::Unsubscribe() {
  loadedSubscription.Reset();
  failedSubscription.Reset();
  openedSubscription.Reset();
  closedSubscription.Reset();
}

void AdmobBanner::OnDestroy() {
  Unsubscribe();
  // Set directly, because ReportRoom() would still count a banner that is loaded and visible.
  BannerRoom::Set(0.0f);
}

}  // namespace rolvex

/*
 * Brings up the ads SDK behind the consent flow and passes ad requests to three child components.
 * Start configures the SDK, initialises it at once if the current consent status permits, and then
 * begins a consent update whose completion calls InitializeSDK again. The shared _isInitialized
 * state lets both routes run without a double start. When initialisation completes on mobile, the
 * banner is loaded or hidden and a rewarded video requested; interstitials wait for an explicit
 * request.
 */
#include "ads/admob.h"

#include <spdlog/spdlog.h>

#include "ads/admob_banner.h"
#include "ads/admob_interstitial.h"
#include "ads/admob_rewarded.h"
#include "engine/game_object.h"
#include "persistence/pref_keys.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/native_utilities.h"

namespace rolvex {

namespace {
// May be null, so callers test the result before using it.
platform::AdsSdk* Sdk() { return platform::Platform::ads(); }

bool CanRequestAds(platform::ConsentStatus status) {
  return status == platform::ConsentStatus::Obtained || status == platform::ConsentStatus::NotRequired;
}
}  // namespace

std::string Admob::APP_ID() { return platform::BuildSettings::Get().Value("admobAppId"); }
std::string Admob::BANNER_ADUNIT() { return platform::BuildSettings::Get().Value("admobBannerAdUnit"); }
std::string Admob::INTERSTITIAL_ADUNIT() { return platform::BuildSettings::Get().Value("admobInterstitialAdUnit"); }
std::string Admob::REWARDED_ADUNIT() { return platform::BuildSettings::Get().Value("admobRewardedAdUnit"); }

// The children come first because Awake looks up the three ad components among them.
Admob* Admob::Create() {
  engine::GameObject* root = engine::GameObject::Create("Admob");
  engine::GameObject::Create("AdmobBanner", &root->transform())->AddComponent<AdmobBanner>();
  engine::GameObject::Create("AdmobInterstitial", &root->transform())->AddComponent<AdmobInterstitial>();
  engine::GameObject::Create("AdmobRewarded", &root->transform())->AddComponent<AdmobRewarded>();
  return root->AddComponent<Admob>();
}

void Admob::Awake() {
  _instance = this;
  _admobBanner = gameObject().GetComponentInChildren<AdmobBanner>();
  _admobInterstitial = gameObject().GetComponentInChildren<AdmobInterstitial>();
  _admobRewarded = gameObject().GetComponentInChildren<AdmobRewarded>();
}

void Admob::OnDestroy() {
  // A newer instance may have replaced this one in its Awake; its pointer must survive the older
  // object's destruction.
  if (_instance == this) _instance = nullptr;
}

void Admob::Start() {
  platform::AdsSdk* sdk = Sdk();
  if (!sdk) return;
  if (platform::Platform::IsIPhone()) sdk->SetPauseAppOnBackground(true);
  sdk->SetEventsOnMainThread(true);
  sdk->SetTestDeviceIds(TestDeviceIds);
  // With consent already settled, ads need not wait for the update below. The update's own
  // InitializeSDK call then returns early, or acts as a retry if this attempt has failed by then.
  if (CanRequestAds(sdk->consentStatus())) InitializeSDK();
  InitializeConsent();
}

void Admob::InitializeConsent() {
  engine::Ref<Admob> self(this);
  GatherConsent([self](const platform::AdError& error) {
    // A consent error does not stop initialisation.
    if (error) spdlog::info("Ads consent: {}", *error);
    if (self) self->InitializeSDK();
  });
}

// Without an SDK, onComplete is not called. An empty error passed to it means that consent
// gathering ended without a reported failure.
void Admob::GatherConsent(std::function<void(const platform::AdError&)> onComplete) {
  platform::AdsSdk* sdk = Sdk();
  if (!sdk) return;
  engine::Ref<Admob> self(this);
  sdk->UpdateConsentInfo(_consentRequestParameters, [self, onComplete](const platform::AdError& updateError) {
    platform::AdsSdk* sdk = Sdk();
    if (updateError || !sdk) {
      onComplete(updateError);
      return;
    }
    if (CanRequestAds(sdk->consentStatus())) {
      onComplete(std::nullopt);
      return;
    }
    sdk->LoadAndShowConsentFormIfRequired([self, onComplete](const platform::AdError& formError) {
      if (formError) {
        onComplete(formError);
        return;
      }
      // Cleared before onComplete, since that call can lead to HandleInitCompleteAction, which
      // reads the flag to decide whether to request tracking permission.
      if (self) self->_canShowATT = false;
      onComplete(std::nullopt);
    });
  });
}

void Admob::InitializeSDK() {
  platform::AdsSdk* sdk = Sdk();
  // Tests for presence, not for true: a stored false means an attempt is still running, and that
  // must block a second one too.
  if (!sdk || _isInitialized.has_value()) return;
  _isInitialized = false;
  if (NativeUtilities::IsATTAuthorized()) sdk->SetAdvertiserTrackingEnabled(true);
  engine::Ref<Admob> self(this);
  sdk->Initialize(APP_ID(), [self](const std::optional<platform::InitializationStatus>& initstatus) {
    HandleInitCompleteAction(self, initstatus);
  });
}

// Static, so the shared state is still updated when the component is destroyed before the SDK
// answers; only the ad requests are then skipped.
void Admob::HandleInitCompleteAction(engine::Ref<Admob> self,
                                     const std::optional<platform::InitializationStatus>& initstatus) {
  if (!initstatus) {
    // Not initialised: a later InitializeSDK may try again.
    spdlog::info("Ads SDK initialisation did not complete");
    _isInitialized.reset();
    return;
  }
  if (Admob* admob = self.get(); admob && platform::Platform::IsMobile()) {
    if (admob->_canShowATT && NativeUtilities::CanRequestIDFA() && NativeUtilities::IsATTNotDetermined())
      NativeUtilities::RequestIDFA("NativeHandler", "GameUpdateATT", "");
    if (platform::Platform::prefs().GetInt(prefkeys::kUseAdmobBanner) != 0) {
      admob->RequestBanner();
    } else {
      admob->HideBanner();
    }
    admob->RequestRewardedAd();
  }
  _isInitialized = true;
}

void Admob::RequestBanner() {
  if (_admobBanner) _admobBanner->Load(BANNER_ADUNIT());
}

void Admob::HideBanner() {
  if (_admobBanner) _admobBanner->Hide();
}

void Admob::RequestInterstitial() {
  // An interstitial that is already loaded is kept instead of being requested again.
  if (!_admobInterstitial || _admobInterstitial->IsLoaded()) return;
  _admobInterstitial->Load(INTERSTITIAL_ADUNIT());
}

bool Admob::InterstitialIsLoaded() const { return _admobInterstitial && _admobInterstitial->IsLoaded(); }

void Admob::InterstitialShowAd() {
  if (_admobInterstitial) _admobInterstitial->Show();
}

void Admob::RequestRewardedAd() {
  if (_admobRewarded) _admobRewarded->Load(REWARDED_ADUNIT());
}

bool Admob::RewardedVideoIsLoaded() const { return _admobRewarded && _admobRewarded->IsLoaded(); }

void Admob::RewardedVideoShowAd(std::function<void()> userRewardEarnedCallback) {
  // Without the rewarded child, the callback is dropped uncalled.
  if (_admobRewarded) _admobRewarded->Show(std::move(userRewardEarnedCallback));
}

}  // namespace rolvex

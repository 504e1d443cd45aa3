#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/ads_sdk.h"

namespace rolvex {

class AdmobBanner;
class AdmobInterstitial;
class AdmobRewarded;

// Connects the game to the ads SDK: gathers consent, initialises the SDK once, and forwards banner,
// interstitial and rewarded-video requests to its three child objects.
class Admob : public engine::Component {
 public:
  static Admob* instance() { return _instance; }

  // Ad identifiers are build settings.
  static std::string APP_ID();
  static std::string BANNER_ADUNIT();
  static std::string INTERSTITIAL_ADUNIT();
  static std::string REWARDED_ADUNIT();
  static inline const std::string APPOPEN_ADUNIT = "";

  std::vector<std::string> TestDeviceIds{"SIMULATOR"};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RequestBanner();
  void HideBanner();
  void RequestInterstitial();
  bool InterstitialIsLoaded() const;
  void InterstitialShowAd();
  void RequestRewardedAd();
  bool RewardedVideoIsLoaded() const;
  void RewardedVideoShowAd(std::function<void()> userRewardEarnedCallback);

  void InitializeConsent();
  void GatherConsent(std::function<void(const platform::AdError&)> onComplete);
  void InitializeSDK();

  // none: not started or failed; false: initialising; true: initialised. Shared by every instance.
  static std::optional<bool> isInitialized() { return _isInitialized; }
  // Back to "not started", as at a process start (tests start the game many times in one process).
  static void ResetSharedState() { _isInitialized.reset(); }
  bool canShowATT() const { return _canShowATT; }

  // Creates the object "Admob" with its children "AdmobBanner", "AdmobInterstitial" and "AdmobRewarded".
  static Admob* Create();

 private:
  static void HandleInitCompleteAction(engine::Ref<Admob> self,
                                       const std::optional<platform::InitializationStatus>& initstatus);

  static inline Admob* _instance = nullptr;
  static inline std::optional<bool> _isInitialized;
  platform::ConsentRequestParameters _consentRequestParameters{false};
  bool _canShowATT = true;
  engine::Ref<AdmobBanner> _admobBanner;
  engine::Ref<AdmobInterstitial> _admobInterstitial;
  engine::Ref<AdmobRewarded> _admobRewarded;
};

}  // namespace rolvex

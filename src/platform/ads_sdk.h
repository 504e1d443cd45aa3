#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"

namespace platform {

// The mobile ads SDK as the game uses it: consent, initialisation, a banner view, interstitials and
// rewarded videos. Every callback and event is delivered on the game's main thread.

// An error report of the SDK; an empty optional means "no error".
using AdError = std::optional<std::string>;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

// What the SDK reports when initialisation ends: the state of each mediation adapter.
struct InitializationStatus {
  std::map<std::string, bool> adapterReady;
};

// Banner size: the anchored adaptive size the SDK picks for a width (density-independent pixels)
// in the current orientation.
struct AdSize {
  int width = 0;
  bool anchoredAdaptive = true;
};

enum class AdPosition { Top, Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  engine::Event<> OnLoaded;
  engine::Event<const std::string&> OnLoadFailed;
  // The player followed the banner and its content covers the screen, or came back from it.
  engine::Event<> OnFullScreenOpened;
  engine::Event<> OnFullScreenClosed;
};

// Shared part of interstitials and rewarded videos.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;

  engine::Event<> OnOpened;
  engine::Event<> OnClosed;
  engine::Event<const std::string&> OnFailedToShow;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

struct Reward {
  std::string type;
  double amount = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // `onReward` runs when the player has watched enough to earn the reward (before the ad closes).
  virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // Configuration, before anything else.
  virtual void SetPauseAppOnBackground(bool pause) = 0;  // iOS: the app pauses while an ad is in front
  virtual void SetEventsOnMainThread(bool mainThread) = 0;
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;

  // Consent.
  virtual ConsentStatus consentStatus() const = 0;
  virtual void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                 std::function<void(const AdError&)> onUpdated) = 0;
  // Shows the consent form when the status requires it; reports an error or none when it is dismissed.
  virtual void LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> onDismissed) = 0;

  // Initialisation; the report may be missing (nullopt), which means it did not complete.
  virtual void Initialize(const std::string& appId,
                          std::function<void(const std::optional<InitializationStatus>&)> onComplete) = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnit, AdSize size, AdPosition position) = 0;
  // The completion carries an ad or an error.
  virtual void LoadInterstitial(const std::string& adUnit,
                                std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> onLoaded) = 0;
  virtual void LoadRewarded(const std::string& adUnit,
                            std::function<void(std::shared_ptr<RewardedAd>, const AdError&)> onLoaded) = 0;
};

}  // namespace platform

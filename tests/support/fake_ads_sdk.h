/*
 * Plays the ads SDK for tests: a request from the game is recorded and its callback parked until
 * the test answers it. Consent, initialization and load callbacks wait in separate queues, and the
 * Answer methods take the oldest one out through Pop. A filled load creates an ad, stores a shared
 * reference for the test and hands the same object to the game, so the test can raise that ad's
 * events later. The order of the game's calls is not checked here; for consent and setup it can be
 * read from the recorded names.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "platform/ads_sdk.h"

namespace testing_support {

// A scriptable ads SDK: every request waits until the test answers it (or, with auto-fill, is answered
// at once with an ad), and every ad's events are raised by the test.
class FakeAdsSdk : public platform::AdsSdk {
 public:
  class FakeBanner : public platform::BannerView {
   public:
    std::string adUnit;
    int loads = 0;
    bool visible = true;
    bool destroyed = false;
    void Load() override { ++loads; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void Destroy() override { destroyed = true; }
  };

  // Full-screen ads are good for one showing: Opened clears canShow and no method here sets it
  // back. The events come from Base, so interstitials and rewarded ads share this logic while
  // keeping their own Show signatures.
  template <class Base>
  class FakeFullScreen : public Base {
   public:
    bool canShow = true;
    bool destroyed = false;
    int shows = 0;
    // Destroy leaves canShow alone, so both flags are needed for an ad destroyed before its
    // showing to report false.
    bool CanShowAd() const override { return canShow && !destroyed; }
    void Destroy() override { destroyed = true; }
    void Close() {
      // A handler may drop the other references to this ad. Holding one here keeps the event alive
      // until Invoke returns; if self was not set, the lock is null and gives no such hold.
      auto keep = self.lock();
      this->OnClosed.Invoke();
    }
    // Leaves shows and canShow as they are, so an ad that fails without a Show before it still
    // reports that it can be shown.
    void FailToShow() {
      auto keep = self.lock();
      this->OnFailedToShow.Invoke("fake failure");
    }
    // Weak, since a shared pointer to itself would keep the ad alive for good. Answer sets it
    // before the game receives the ad.
    std::weak_ptr<FakeFullScreen> self;

   protected:
    void Opened() {
      // State changes before the event, so an OnOpened handler that asks CanShowAd already gets
      // false.
      ++shows;
      canShow = false;
      this->OnOpened.Invoke();
    }
  };
  class FakeInterstitial : public FakeFullScreen<platform::InterstitialAd> {
   public:
    void Show() override { Opened(); }
  };
  class FakeRewarded : public FakeFullScreen<platform::RewardedAd> {
   public:
    std::function<void(const platform::Reward&)> onReward;
    void Show(std::function<void(const platform::Reward&)> reward) override {
      // Stored before Opened, so EarnReward already works from inside an OnOpened handler.
      onReward = std::move(reward);
      Opened();
    }
    void EarnReward() {
      // Does nothing before Show. The callback is kept after use, so two calls pay the reward
      // twice.
      if (onReward) onReward(platform::Reward{"Reward", 1});
    }
  };

  template <class Ad>
  struct PendingLoad {
    std::string adUnit;
    double gameTime;  // when the request was made
    std::function<void(std::shared_ptr<Ad>, const platform::AdError&)> onLoaded;
  };

  // Script.
  platform::ConsentStatus consent = platform::ConsentStatus::NotRequired;
  // Replaces consent when AnswerConsentForm is called without an error.
  platform::ConsentStatus consentAfterForm = platform::ConsentStatus::Obtained;
  // Loads answered at once with an ad.
  bool autoFillInterstitials = false;
  bool autoFillRewarded = false;

  // What the game asked.
  std::vector<std::string> calls;
  std::vector<std::function<void(const platform::AdError&)>> consentUpdates;
  std::vector<std::function<void(const platform::AdError&)>> consentForms;
  std::vector<std::function<void(const std::optional<platform::InitializationStatus>&)>> initializations;
  // Destroyed banners stay listed, so their flags can still be read.
  std::vector<std::shared_ptr<FakeBanner>> banners;
  std::vector<PendingLoad<platform::InterstitialAd>> interstitialLoads;  // unanswered
  std::vector<PendingLoad<platform::RewardedAd>> rewardedLoads;          // unanswered
  // These entries stay after a load is answered, unlike the waiting loads, so the gaps between
  // retries can be measured.
  std::vector<double> interstitialRequestTimes;
  std::vector<double> rewardedRequestTimes;
  std::vector<std::shared_ptr<FakeInterstitial>> interstitials;  // every ad handed out
  std::vector<std::shared_ptr<FakeRewarded>> rewardeds;

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  // Answers.
  void AnswerConsentUpdate(platform::AdError error = std::nullopt) { Pop(consentUpdates)(error); }
  void AnswerConsentForm(platform::AdError error = std::nullopt) {
    // Set before the callback runs, because the game may read consentStatus() inside it. An error
    // leaves the status unchanged.
    if (!error) consent = consentAfterForm;
    Pop(consentForms)(error);
  }
  // With report false the callback still runs, but receives no status at all.
  void AnswerInitialization(bool report = true) {
    auto done = Pop(initializations);
    if (report) {
      done(platform::InitializationStatus{{{"fake", true}}});
    } else {
      done(std::nullopt);
    }
  }
  // Returns false when no load waits, where the consent and initialization answers throw. An
  // unfilled load still returns true, since it was answered.
  bool AnswerInterstitial(bool fill) { return Answer(interstitialLoads, interstitials, fill); }
  bool AnswerRewarded(bool fill) { return Answer(rewardedLoads, rewardeds, fill); }

  std::shared_ptr<FakeBanner> banner() const { return banners.empty() ? nullptr : banners.back(); }
  std::shared_ptr<FakeInterstitial> interstitial() const {
    return interstitials.empty() ? nullptr : interstitials.back();
  }
  std::shared_ptr<FakeRewarded> rewarded() const { return rewardeds.empty() ? nullptr : rewardeds.back(); }

  // The SDK.
  void SetPauseAppOnBackground(bool) override { calls.push_back("SetPauseAppOnBackground"); }
  void SetEventsOnMainThread(bool) override { calls.push_back("SetEventsOnMainThread"); }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override {
    testDeviceIds = ids;
    calls.push_back("SetTestDeviceIds");
  }
  void SetAdvertiserTrackingEnabled(bool) override { calls.push_back("SetAdvertiserTrackingEnabled"); }
  platform::ConsentStatus consentStatus() const override { return consent; }
  void UpdateConsentInfo(const platform::ConsentRequestParameters& parameters,
                         std::function<void(const platform::AdError&)> onUpdated) override {
    underAgeTag = parameters.tagForUnderAgeOfConsent;
    calls.push_back("UpdateConsentInfo");
    consentUpdates.push_back(std::move(onUpdated));
  }
  void LoadAndShowConsentFormIfRequired(std::function<void(const platform::AdError&)> onDismissed) override {
    calls.push_back("LoadAndShowConsentFormIfRequired");
    consentForms.push_back(std::move(onDismissed));
  }
  void Initialize(const std::string& appId,
                  std::function<void(const std::optional<platform::InitializationStatus>&)> onComplete) override {
    calls.push_back("Initialize");
    initializations.push_back(std::move(onComplete));
  }
  std::shared_ptr<platform::BannerView> CreateBannerView(const std::string& adUnit, platform::AdSize,
                                                         platform::AdPosition) override {
    calls.push_back("CreateBannerView");
    auto b = std::make_shared<FakeBanner>();
    b->adUnit = adUnit;
    banners.push_back(b);
    return b;
  }
  void LoadInterstitial(
      const std::string& adUnit,
      std::function<void(std::shared_ptr<platform::InterstitialAd>, const platform::AdError&)> onLoaded) override {
    interstitialRequestTimes.push_back(Now());
    interstitialLoads.push_back({adUnit, Now(), std::move(onLoaded)});
    // Answer takes the front of the queue, so the request must be queued first. If an older load
    // still waits, that one is filled and this one stays. The callback runs before this method
    // returns.
    if (autoFillInterstitials) AnswerInterstitial(true);
  }
  void LoadRewarded(
      const std::string& adUnit,
      std::function<void(std::shared_ptr<platform::RewardedAd>, const platform::AdError&)> onLoaded) override {
    rewardedRequestTimes.push_back(Now());
    rewardedLoads.push_back({adUnit, Now(), std::move(onLoaded)});
    if (autoFillRewarded) AnswerRewarded(true);
  }

  std::vector<std::string> testDeviceIds;
  // Starts true, so false shows that a consent request carrying false has arrived.
  bool underAgeTag = true;

 private:
  // Without an engine, requests are stamped 0, so the fake also works in tests that start none.
  static double Now() { return engine::Engine::TryGet() ? engine::Time::time() : 0.0; }

  template <class T>
  static T Pop(std::vector<T>& queue) {
    if (queue.empty()) throw std::logic_error("FakeAdsSdk: nothing to answer");
    // Taken out before the caller runs it, so a callback that makes a new request finds a queue
    // without the answered entry.
    T first = std::move(queue.front());
    queue.erase(queue.begin());
    return first;
  }

  template <class Ad, class Fake>
  static bool Answer(std::vector<PendingLoad<Ad>>& queue, std::vector<std::shared_ptr<Fake>>& made, bool fill) {
    if (queue.empty()) return false;
    PendingLoad<Ad> load = Pop(queue);
    if (!fill) {
      load.onLoaded(nullptr, platform::AdError{"No fill"});
      return true;
    }
    auto ad = std::make_shared<Fake>();
    // Both lines come before onLoaded: the game may show the ad inside the callback, and the
    // test's accessors must already return it.
    ad->self = ad;
    made.push_back(ad);
    load.onLoaded(ad, std::nullopt);
    return true;
  }
};

}  // namespace testing_support

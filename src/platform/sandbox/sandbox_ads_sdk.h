#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"

namespace platform {

// Shows the sandbox's full-screen test ads. The game window plugs in a presenter that draws a
// full-screen picture with a close button (and, for a rewarded video, a countdown); without one, the
// headless presenter below closes every ad after its nominal duration.
class SandboxAdPresenter {
 public:
  struct Showing {
    enum class Kind { Interstitial, Rewarded };
    Kind kind = Kind::Interstitial;
    std::string adUnit;
    float durationSeconds = 0;  // nominal length; a rewarded video's countdown
    // Rewarded only: the countdown has run out and the player earned the reward. Call before close.
    std::function<void()> earnReward;
    // The player closed the ad. Call once.
    std::function<void()> close;
  };
  virtual ~SandboxAdPresenter() = default;
  virtual void Present(Showing showing) = 0;
  // The top banner's visibility, for a window that draws it.
  virtual void SetBannerVisible(const std::string& adUnit, bool visible) {}
};

// Closes each ad after its nominal duration of real time, reporting a rewarded video's reward first.
class TimedAdPresenter final : public SandboxAdPresenter {
 public:
  void Present(Showing showing) override;
};

// How the sandbox serves one ad format.
struct SandboxAdFormat {
  bool fill = true;
  float latencySeconds = 0.5f;  // from request to load report
  int failFirst = 0;            // the first N loads fail (to watch the retries)
  float durationSeconds = 5.0f;
};

// Settings of the sandbox, from "ads-sandbox.json" in the data directory:
//   {"consent": "notRequired" | "required" | "obtained" | "unknown",
//    "consentError": "text",           // the consent update fails with this message
//    "initializes": true,              // false: the initialisation report goes missing
//    "initLatency": 0.2,
//    "banner": {"fill": true, "latency": 0.5, "failFirst": 0},
//    "interstitial": {"fill": true, "latency": 0.5, "failFirst": 0, "duration": 5},
//    "rewarded": {"fill": true, "latency": 0.5, "failFirst": 0, "duration": 15}}
// Every key is optional; a missing or unreadable file gives the defaults: everything fills.
struct SandboxAdsConfig {
  ConsentStatus consent = ConsentStatus::NotRequired;
  std::string consentError;
  bool initializes = true;
  float initLatencySeconds = 0.2f;
  SandboxAdFormat banner;
  SandboxAdFormat interstitial;
  SandboxAdFormat rewarded{true, 0.5f, 0, 15.0f};

  static SandboxAdsConfig Load(const std::filesystem::path& file);
};

// A local stand-in for the ads SDK on the desktop: serves test ads with the configured fill and latency,
// completes on the main thread (through the running engine's frame loop, in real time) and logs what it
// was asked and what it showed.
class SandboxAdsSdk final : public AdsSdk, public std::enable_shared_from_this<SandboxAdsSdk> {
 public:
  explicit SandboxAdsSdk(SandboxAdsConfig config, std::shared_ptr<SandboxAdPresenter> presenter = nullptr);
  // Reads "ads-sandbox.json" from the data directory.
  static std::shared_ptr<SandboxAdsSdk> FromDataDirectory(const std::filesystem::path& dataDirectory);

  void SetPresenter(std::shared_ptr<SandboxAdPresenter> presenter);

  void SetPauseAppOnBackground(bool pause) override;
  void SetEventsOnMainThread(bool mainThread) override;
  void SetTestDeviceIds(const std::vector<std::string>& ids) override;
  void SetAdvertiserTrackingEnabled(bool enabled) override;
  ConsentStatus consentStatus() const override { return consent_; }
  void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                         std::function<void(const AdError&)> onUpdated) override;
  void LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> onDismissed) override;
  void Initialize(const std::string& appId,
                  std::function<void(const std::optional<InitializationStatus>&)> onComplete) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnit, AdSize size, AdPosition position) override;
  void LoadInterstitial(const std::string& adUnit,
                        std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> onLoaded) override;
  void LoadRewarded(const std::string& adUnit,
                    std::function<void(std::shared_ptr<RewardedAd>, const AdError&)> onLoaded) override;

  // What happened, one line per step, as also written to the log.
  const std::vector<std::string>& history() const { return history_; }

  // Internal to the sandbox's ads.
  void Record(const std::string& line);
  SandboxAdPresenter& presenter() { return *presenter_; }
  // Runs `work` on the main thread once `seconds` of real time have passed.
  static void After(float seconds, std::function<void()> work);

 private:
  // Whether the next load of a format fills, counting its forced failures.
  bool NextLoadFills(SandboxAdFormat& format, int& loads);

  SandboxAdsConfig config_;
  std::shared_ptr<SandboxAdPresenter> presenter_;
  ConsentStatus consent_;
  int bannerLoads_ = 0;
  int interstitialLoads_ = 0;
  int rewardedLoads_ = 0;
  std::vector<std::string> history_;
};

}  // namespace platform

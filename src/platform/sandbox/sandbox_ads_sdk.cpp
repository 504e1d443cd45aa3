/*
 * Serves test ads from a small JSON configuration, without a network. Requests reach
 * SandboxAdsSdk, which records them and answers through After, normally from the engine's
 * completion queue once the configured latency has passed. A load that fills hands out an ad
 * object, whose Show gives the current presenter a Showing; the presenter drives the ad back
 * through its earnReward and close callbacks. Ads and pending loads hold the SDK weakly, so it
 * must be owned by a shared_ptr. Load counters, one per format, decide which loads fail.
 */
#include "platform/sandbox/sandbox_ads_sdk.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_text.h"
#include "engine/time.h"

namespace platform {

namespace {

// Load matches the "consent" setting against these names, so changing one changes what the
// configuration file may say.
const char* ConsentName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Obtained: return "obtained";
  }
  // Covers a value that matches none of the cases, so the function cannot end without a return.
  return "unknown";
}

// Overwrites only the settings present with the right JSON type; the others keep the default
// already in format. Negative numbers are raised to 0, so a latency of -1 means no delay.
void ReadFormat(const nlohmann::json& doc, const char* key, SandboxAdFormat& format) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_object()) return;
  const nlohmann::json& f = *it;
  if (auto v = f.find("fill"); v != f.end() && v->is_boolean()) format.fill = v->get<bool>();
  if (auto v = f.find("latency"); v != f.end() && v->is_number())
    format.latencySeconds = std::max(0.0f, v->get<float>());
  // Only whole numbers count: 2 is taken, while 2.0 parses as a float and leaves failFirst as it
  // was.
  if (auto v = f.find("failFirst"); v != f.end() && v->is_number_integer())
    format.failFirst = std::max(0, v->get<int>());
  if (auto v = f.find("duration"); v != f.end() && v->is_number())
    format.durationSeconds = std::max(0.0f, v->get<float>());
}

// One full-screen test ad: shows once, then reports closed when the presenter closes it.
template <class Base>
class SandboxFullScreenAd : public Base, public std::enable_shared_from_this<SandboxFullScreenAd<Base>> {
 public:
  SandboxFullScreenAd(std::weak_ptr<SandboxAdsSdk> sdk, std::string adUnit, SandboxAdPresenter::Showing::Kind kind,
                      float duration)
      : sdk_(std::move(sdk)), adUnit_(std::move(adUnit)), kind_(kind), duration_(duration) {}

  // Turns false at the first showing or on Destroy and never back, so one object gives at most one
  // showing.
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }

 protected:
  // Common path of both Show overrides. The ad must be owned by a shared_ptr, because the
  // callbacks built here share ownership of it.
  void Present(std::function<void(const Reward&)> onReward) {
    auto sdk = sdk_.lock();
    if (!CanShowAd() || !sdk) {
      this->OnFailedToShow.Invoke(destroyed_ ? "The ad was destroyed" : "The ad was already shown");
      return;
    }
    // Set before OnOpened is invoked, so a handler that calls Show again finds the ad already
    // used.
    shown_ = true;
    const bool rewarded = kind_ == SandboxAdPresenter::Showing::Kind::Rewarded;
    sdk->Record(std::string(rewarded ? "rewarded video" : "interstitial") + " shown (" + adUnit_ + ")");
    this->OnOpened.Invoke();

    // The callbacks own the ad, so it survives until the presenter drops them, even if the game
    // lets go of its pointer right after Show.
    auto self = this->shared_from_this();
    SandboxAdPresenter::Showing showing;
    showing.kind = kind_;
    showing.adUnit = adUnit_;
    showing.durationSeconds = duration_;
    // An interstitial leaves earnReward empty, so presenters have to test it before the call.
    if (rewarded) {
      showing.earnReward = [self, onReward] {
        // A presenter that reports the reward twice still grants it once. The flag is set before
        // onReward runs, so a nested call is caught as well.
        if (self->rewardReported_) return;
        self->rewardReported_ = true;
        // With the SDK gone only the record is skipped; the player still gets the reward.
        if (auto sdk = self->sdk_.lock()) sdk->Record("reward earned (" + self->adUnit_ + ")");
        if (onReward) onReward(Reward{"Reward", 1});
      };
    }
    showing.close = [self] {
      // Closing follows the same once-only rule, so OnClosed is invoked a single time for each ad.
      if (self->closed_) return;
      self->closed_ = true;
      if (auto sdk = self->sdk_.lock()) sdk->Record("ad closed (" + self->adUnit_ + ")");
      self->OnClosed.Invoke();
    };
    // This comes last because the presenter may run the callbacks before Present returns, as the
    // timed one does when no engine is running.
    sdk->presenter().Present(std::move(showing));
  }

 private:
  std::weak_ptr<SandboxAdsSdk> sdk_;
  std::string adUnit_;
  SandboxAdPresenter::Showing::Kind kind_;
  float duration_;
  bool shown_ = false;
  // Prevents later showings only; an ad already on screen still reports its reward and its
  // closing.
  bool destroyed_ = false;
  bool closed_ = false;
  bool rewardReported_ = false;
};

class SandboxInterstitial final : public SandboxFullScreenAd<InterstitialAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  // The null handler is never reached, since an interstitial gets no earnReward.
  void Show() override { Present(nullptr); }
};

class SandboxRewarded final : public SandboxFullScreenAd<RewardedAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  void Show(std::function<void(const Reward&)> onReward) override { Present(std::move(onReward)); }
};

// A banner that may be loaded repeatedly. visible_ holds what the game wants and loaded_ whether
// there is anything to draw; the presenter is told to show it only when both are true. A later
// load that fails leaves loaded_ set, so the banner already on screen stays.
class SandboxBanner final : public BannerView, public std::enable_shared_from_this<SandboxBanner> {
 public:
  SandboxBanner(std::weak_ptr<SandboxAdsSdk> sdk, std::string adUnit, std::function<bool()> nextFills, float latency)
      : sdk_(std::move(sdk)), adUnit_(std::move(adUnit)), nextFills_(std::move(nextFills)), latency_(latency) {}

  void Load() override {
    // Weak, so a pending load does not keep a dropped banner alive; such a load ends without a
    // callback and is not counted.
    std::weak_ptr<SandboxBanner> weak = shared_from_this();
    SandboxAdsSdk::After(latency_, [weak] {
      auto self = weak.lock();
      if (!self || self->destroyed_) return;
      // Asked when the latency has passed rather than at the request, so loads are counted in the
      // order they complete.
      const bool fills = self->nextFills_();
      if (auto sdk = self->sdk_.lock())
        sdk->Record(std::string("banner ") + (fills ? "loaded" : "failed") + " (" + self->adUnit_ + ")");
      if (fills) {
        // A banner shows as soon as it has loaded (unless hidden before), so the window draws it now.
        if (!self->loaded_ && self->visible_) {
          // Only the first fill needs this; on a later one the presenter already knows the
          // banner's state.
          if (auto sdk = self->sdk_.lock()) sdk->presenter().SetBannerVisible(self->adUnit_, true);
        }
        self->loaded_ = true;
        self->OnLoaded.Invoke();
      } else {
        self->OnLoadFailed.Invoke("No fill");
      }
    });
  }
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  void Destroy() override {
    // Hiding must come before destroyed_ is set, because SetVisible ignores a destroyed banner and
    // the picture would stay on screen.
    SetVisible(false);
    destroyed_ = true;
  }

 private:
  void SetVisible(bool visible) {
    // Repeats do nothing. Since visible_ starts as true, Show on a new banner leaves no record.
    if (destroyed_ || visible == visible_) return;
    visible_ = visible;
    if (auto sdk = sdk_.lock()) {
      sdk->Record(std::string("banner ") + (visible ? "shown" : "hidden") + " (" + adUnit_ + ")");
      // Nothing is on screen before the first load.
      if (loaded_) sdk->presenter().SetBannerVisible(adUnit_, visible);
    }
  }

  std::weak_ptr<SandboxAdsSdk> sdk_;
  std::string adUnit_;
  // Counts the load in the SDK and tells whether it fills; false once the SDK is gone.
  std::function<bool()> nextFills_;
  float latency_;
  bool visible_ = true;  // a banner view shows as soon as it has loaded, until hidden
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace

void TimedAdPresenter::Present(Showing showing) {
  // The captured copy of the Showing keeps its callbacks, and through them the ad, alive until the
  // duration is over.
  SandboxAdsSdk::After(showing.durationSeconds, [showing] {
    // Calling an empty std::function throws, hence both tests.
    if (showing.earnReward) showing.earnReward();
    if (showing.close) showing.close();
  });
}

// Begins with the defaults and replaces them one by one, so an entry of the wrong type costs only
// itself: {"consent": 5, "initLatency": 1} keeps NotRequired and sets the latency to 1.
SandboxAdsConfig SandboxAdsConfig::Load(const std::filesystem::path& file) {
  SandboxAdsConfig config;
  const engine::files::ReadResult read = engine::files::Read(file);
  if (!read) {
    // A file that is simply absent is normal and gets no warning.
    if (read.presentButUnusable()) spdlog::warn("Ads sandbox: {} is {}; using the defaults", file.string(), read.describe());
    return config;
  }
  nlohmann::json doc = engine::ParseJson(*read.bytes);
  // A valid array or number is refused too, since the settings are looked up by key.
  if (doc.is_discarded() || !doc.is_object()) {
    spdlog::warn("Ads sandbox: {} is not a JSON object; using the defaults", file.string());
    return config;
  }
  if (auto v = doc.find("consent"); v != doc.end() && v->is_string()) {
    for (ConsentStatus s :
         {ConsentStatus::Unknown, ConsentStatus::Required, ConsentStatus::NotRequired, ConsentStatus::Obtained}) {
      // An unknown name matches nothing and leaves the default.
      if (v->get<std::string>() == ConsentName(s)) config.consent = s;
    }
  }
  if (auto v = doc.find("consentError"); v != doc.end() && v->is_string()) config.consentError = v->get<std::string>();
  if (auto v = doc.find("initializes"); v != doc.end() && v->is_boolean()) config.initializes = v->get<bool>();
  if (auto v = doc.find("initLatency"); v != doc.end() && v->is_number())
    config.initLatencySeconds = std::max(0.0f, v->get<float>());
  ReadFormat(doc, "banner", config.banner);
  ReadFormat(doc, "interstitial", config.interstitial);
  ReadFormat(doc, "rewarded", config.rewarded);
  return config;
}

// consent_ is initialised from config_, not from the parameter, which has been moved from by then;
// config_ must therefore stay declared before it.
SandboxAdsSdk::SandboxAdsSdk(SandboxAdsConfig config, std::shared_ptr<SandboxAdPresenter> presenter)
    : config_(std::move(config)), consent_(config_.consent) {
  SetPresenter(std::move(presenter));
}

std::shared_ptr<SandboxAdsSdk> SandboxAdsSdk::FromDataDirectory(const std::filesystem::path& dataDirectory) {
  return std::make_shared<SandboxAdsSdk>(SandboxAdsConfig::Load(dataDirectory / "ads-sandbox.json"));
}

// Null selects the timed presenter, so presenter_ is never null and presenter() can dereference
// it.
void SandboxAdsSdk::SetPresenter(std::shared_ptr<SandboxAdPresenter> presenter) {
  presenter_ = presenter ? std::move(presenter) : std::make_shared<TimedAdPresenter>();
}

void SandboxAdsSdk::Record(const std::string& line) {
  history_.push_back(line);
  spdlog::info("[ads sandbox] {}", line);
}

void SandboxAdsSdk::After(float seconds, std::function<void()> work) {
  engine::Engine* engine = engine::Engine::TryGet();
  // Without an engine there is no frame loop to wait on: the work runs inside this call and the
  // delay is ignored. Callers must therefore cope with a callback that arrives before their own
  // request returns.
  if (!engine) {
    work();
    return;
  }
  // A fixed point on the real-time clock: asked at 10.0 with a delay of 0.5, the work becomes due
  // at 10.5, however long the frames take.
  const double due = engine::Time::realtimeSinceStartup() + seconds;
  engine->QueueCompletion([due] { return engine::Time::realtimeSinceStartup() >= due; }, std::move(work));
}

// Counts first and then compares: with failFirst 2, loads 1 and 2 fail and load 3 fills. With fill
// false no load succeeds. The counter belongs to the format, so its ad units share it.
bool SandboxAdsSdk::NextLoadFills(SandboxAdFormat& format, int& loads) {
  ++loads;
  return format.fill && loads > format.failFirst;
}

void SandboxAdsSdk::SetPauseAppOnBackground(bool pause) {
  Record(std::string("pause on background ") + (pause ? "on" : "off"));
}
void SandboxAdsSdk::SetEventsOnMainThread(bool mainThread) {
  // Everything here already runs on the main thread.
  Record(std::string("events on the main thread ") + (mainThread ? "on" : "off"));
}
void SandboxAdsSdk::SetTestDeviceIds(const std::vector<std::string>& ids) {
  std::string joined;
  for (const auto& id : ids) joined += (joined.empty() ? "" : ", ") + id;
  Record("test devices: " + joined);
}
void SandboxAdsSdk::SetAdvertiserTrackingEnabled(bool enabled) {
  Record(std::string("advertiser tracking ") + (enabled ? "enabled" : "disabled"));
}

void SandboxAdsSdk::UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                      std::function<void(const AdError&)> onUpdated) {
  Record(std::string("consent update (under age of consent: ") + (parameters.tagForUnderAgeOfConsent ? "yes" : "no") +
         ")");
  // Without a configured message the AdError stays empty, which stands for success. The update
  // itself does not alter consent_.
  const AdError error = config_.consentError.empty() ? AdError{} : AdError{config_.consentError};
  After(config_.initLatencySeconds, [onUpdated = std::move(onUpdated), error] { onUpdated(error); });
}

void SandboxAdsSdk::LoadAndShowConsentFormIfRequired(std::function<void(const AdError&)> onDismissed) {
  if (consent_ == ConsentStatus::Required) {
    // The test form is answered at once: the player agrees.
    Record("consent form shown and accepted");
    // Changed before the answer is scheduled, so onDismissed already sees Obtained, and a second
    // call shows no form.
    consent_ = ConsentStatus::Obtained;
  }
  After(0.0f, [onDismissed = std::move(onDismissed)] { onDismissed(std::nullopt); });
}

void SandboxAdsSdk::Initialize(const std::string& appId,
                               std::function<void(const std::optional<InitializationStatus>&)> onComplete) {
  Record("initialise (" + appId + ")");
  // Copied into the callback so that onComplete is still answered when the SDK has been destroyed
  // meanwhile; only the record is lost then.
  const bool initializes = config_.initializes;
  std::weak_ptr<SandboxAdsSdk> weak = weak_from_this();
  After(config_.initLatencySeconds, [weak, initializes, onComplete = std::move(onComplete)] {
    if (auto self = weak.lock()) self->Record(initializes ? "initialised" : "initialisation report missing");
    if (initializes) {
      onComplete(InitializationStatus{{{"sandbox", true}}});
    } else {
      // An empty optional plays the part of the missing initialisation report.
      onComplete(std::nullopt);
    }
  });
}

std::shared_ptr<BannerView> SandboxAdsSdk::CreateBannerView(const std::string& adUnit, AdSize size,
                                                            AdPosition position) {
  Record("banner view " + adUnit + " " + std::to_string(size.width) + " wide at the " +
         (position == AdPosition::Top ? "top" : "bottom"));
  std::weak_ptr<SandboxAdsSdk> weak = weak_from_this();
  // Nothing is loaded yet; that takes a call to Load. The latency is fixed here, while the fill is
  // asked of the SDK at each load, and a banner that outlives the SDK gets no fill.
  return std::make_shared<SandboxBanner>(
      weak, adUnit,
      [weak] {
        auto self = weak.lock();
        return self && self->NextLoadFills(self->config_.banner, self->bannerLoads_);
      },
      config_.banner.latencySeconds);
}

// Answers with either an ad or an error, never both. The choice is made after the latency, when
// the load is counted.
void SandboxAdsSdk::LoadInterstitial(const std::string& adUnit,
                                     std::function<void(std::shared_ptr<InterstitialAd>, const AdError&)> onLoaded) {
  Record("interstitial requested (" + adUnit + ")");
  std::weak_ptr<SandboxAdsSdk> weak = weak_from_this();
  After(config_.interstitial.latencySeconds, [weak, adUnit, onLoaded = std::move(onLoaded)] {
    auto self = weak.lock();
    // Unlike Initialize, a load gives no answer at all once the SDK is gone.
    if (!self) return;
    if (!self->NextLoadFills(self->config_.interstitial, self->interstitialLoads_)) {
      self->Record("interstitial failed to load (" + adUnit + ")");
      onLoaded(nullptr, AdError{"No fill"});
      return;
    }
    self->Record("interstitial loaded (" + adUnit + ")");
    // The ad receives the weak pointer, not self, so an ad the game holds on to does not keep the
    // SDK alive.
    onLoaded(std::make_shared<SandboxInterstitial>(weak, adUnit, SandboxAdPresenter::Showing::Kind::Interstitial,
                                                   self->config_.interstitial.durationSeconds),
             std::nullopt);
  });
}

// Takes the same course as LoadInterstitial but with its own settings and counter, so failed
// interstitials do not use up the failures set for rewarded videos.
void SandboxAdsSdk::LoadRewarded(const std::string& adUnit,
                                 std::function<void(std::shared_ptr<RewardedAd>, const AdError&)> onLoaded) {
  Record("rewarded video requested (" + adUnit + ")");
  std::weak_ptr<SandboxAdsSdk> weak = weak_from_this();
  After(config_.rewarded.latencySeconds, [weak, adUnit, onLoaded = std::move(onLoaded)] {
    auto self = weak.lock();
    if (!self) return;
    if (!self->NextLoadFills(self->config_.rewarded, self->rewardedLoads_)) {
      self->Record("rewarded video failed to load (" + adUnit + ")");
      onLoaded(nullptr, AdError{"No fill"});
      return;
    }
    self->Record("rewarded video loaded (" + adUnit + ")");
    // The Rewarded kind is what makes Present fill in earnReward.
    onLoaded(std::make_shared<SandboxRewarded>(weak, adUnit, SandboxAdPresenter::Showing::Kind::Rewarded,
                                               self->config_.rewarded.durationSeconds),
             std::nullopt);
  });
}

}  // namespace platform

/*
 * Sends gameplay reports to the analytics service and copies one remotely configured number into
 * the preference store. Init starts a chain of asynchronous steps: dependency check, defaults,
 * fetch, activation, then a listener for live updates and the copy itself. Each step's callback
 * carries the run number it was started with and does nothing once run_ has moved on. Event
 * reports share one sender, which drops them until the dependency check has succeeded, while user
 * properties make the same check themselves.
 */
#include "online/analytics.h"

#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "persistence/pref_keys.h"
#include "platform/analytics_service.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

namespace {

using platform::AnalyticsService;

// Looked up afresh at each use and possibly null, so every caller tests the result before using
// it.
AnalyticsService* Service() { return platform::Platform::analytics(); }

// The one way every report leaves the facade: dropped while the service is not available.
void Send(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
  if (!Analytics::isServiceAvailable()) return;
  if (AnalyticsService* service = Service()) service->LogEvent(name, parameters);
}

}  // namespace

const char* Analytics::DimensionName(DIMENSION dimension) {
  switch (dimension) {
    case DIMENSION::FACEBOOK_CLICKER: return "FACEBOOK_CLICKER";
    case DIMENSION::GAMECENTER_CLICKER: return "GAMECENTER_CLICKER";
    case DIMENSION::LEADERBOARDS_CLICKER: return "LEADERBOARDS_CLICKER";
    case DIMENSION::ACHIEVEMENTS_CLICKER: return "ACHIEVEMENTS_CLICKER";
    case DIMENSION::CHALLENGES_CLICKER: return "CHALLENGES_CLICKER";
    case DIMENSION::RATED_GAME: return "RATED_GAME";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer;
  // SetUserProperty then sends nothing.
  return nullptr;
}

void Analytics::Init() {
  if (!platform::Platform::IsMobile()) return;
  // Counting up here also makes callbacks of an earlier Init stale. For example, Init takes run 1
  // and Shutdown moves run_ to 2, so a late answer carrying 1 is ignored, and the next Init works
  // as run 3.
  const unsigned run = ++run_;
  AnalyticsService* service = Service();
  if (!service) {
    spdlog::error("Analytics: could not resolve all dependencies: no analytics service on this device");
    return;
  }
  service->SetLogLevel(platform::AnalyticsLogLevel::Error);
  service->CheckAndFixDependencies([run](platform::DependencyStatus status) {
    if (run != run_) return;
    if (status != platform::DependencyStatus::Available) {
      spdlog::error("Analytics: could not resolve all dependencies: {}", platform::ToString(status));
      return;
    }
    AnalyticsService* ready = Service();
    if (!ready) return;
    // Must be set before the defaults are sent: FetchRemoteConfig, which follows them, returns at
    // once while this is false.
    serviceAvailable_ = true;
    ready->SetReportUncaughtExceptionsAsFatal(true);
    SetRemoteConfigDefaults();
  });
}

void Analytics::Shutdown() {
  // Answers still on their way belong to the run that ends here.
  ++run_;
  serviceAvailable_ = false;
  // Cleared even when no service is found below, so the next run registers a listener of its own.
  // updateListener_ keeps its old value, and only this flag tells whether it is still registered.
  const bool wasListening = std::exchange(listening_, false);
  if (!platform::Platform::IsMobile()) return;
  AnalyticsService* service = Service();
  if (service && wasListening) service->RemoveConfigUpdateListener(updateListener_);
}

void Analytics::SetRemoteConfigDefaults() {
  AnalyticsService* service = Service();
  if (!service) return;
  // The last stored number serves as the default, so a key the server does not set keeps its
  // value: a stored 40 is read back as 40 by UpdateKeys. DEFAULT_RATE_GAME_MIN_GAMES, 100, counts
  // only while nothing is stored.
  const std::int64_t minGames =
      platform::Platform::prefs().GetInt(prefkeys::kInAppRateGameMinGames, DEFAULT_RATE_GAME_MIN_GAMES);
  const unsigned run = run_;
  service->SetRemoteConfigDefaults({{prefkeys::kInAppRateGameMinGames, minGames}}, [run] {
    // Fetching waits for this callback, so the defaults are in place before any value is activated
    // or read.
    if (run == run_) FetchRemoteConfig();
  });
}

void Analytics::FetchRemoteConfig() {
  if (!serviceAvailable_) return;
  AnalyticsService* service = Service();
  if (!service) return;
  const unsigned run = run_;
  service->FetchRemoteConfig([run](bool succeeded) {
    if (run == run_) ActivateRetrievedRemoteConfigValues(succeeded);
  });
}

void Analytics::ActivateRetrievedRemoteConfigValues(bool fetchSucceeded) {
  if (!fetchSucceeded) {
    // Not retried within the run: the stored value stays until the next start.
    spdlog::warn("Analytics: remote configuration fetch failed; keeping the stored values");
    return;
  }
  AnalyticsService* service = Service();
  if (!service) return;
  const unsigned run = run_;
  service->ActivateRemoteConfig([run] {
    if (run == run_) OnFetchAndActivateSuccessful();
  });
}

void Analytics::OnFetchAndActivateSuccessful() {
  AnalyticsService* service = Service();
  if (!service) return;
  // At most one listener per run; its handle is kept because Shutdown needs it to remove the
  // listener.
  if (!listening_) {
    const unsigned run = run_;
    updateListener_ = service->AddConfigUpdateListener([run](const platform::RemoteConfigUpdate& update) {
      if (run == run_) ActivateValuesOnConfigUpdate(update);
    });
    listening_ = true;
  }
  UpdateKeys();
}

void Analytics::ActivateValuesOnConfigUpdate(const platform::RemoteConfigUpdate& update) {
  if (update.hasError) {
    spdlog::warn("Analytics: remote configuration update failed: {}", update.error);
    return;
  }
  AnalyticsService* service = Service();
  if (!service) return;
  const unsigned run = run_;
  // An update only announces new values; they have to be activated before UpdateKeys can read
  // them. The listener stays registered, so this path skips OnFetchAndActivateSuccessful.
  service->ActivateRemoteConfig([run] {
    if (run == run_) UpdateKeys();
  });
}

// Call only after an activation in the current run: GetRemoteConfigLongValue answers 0 while the
// service is unavailable, and that 0 would replace the stored number.
void Analytics::UpdateKeys() {
  const std::int64_t value = GetRemoteConfigLongValue(prefkeys::kInAppRateGameMinGames);
  platform::Platform::prefs().SetInt(prefkeys::kInAppRateGameMinGames, static_cast<std::int32_t>(value));
}

std::int64_t Analytics::GetRemoteConfigLongValue(const std::string& key) {
  if (!platform::Platform::IsMobile() || !serviceAvailable_) return 0;
  AnalyticsService* service = Service();
  return service ? service->GetRemoteConfigLong(key) : 0;
}

void Analytics::SetUserProperty(DIMENSION index, const std::string& property) {
  // This does not pass through Send, so it needs its own availability check.
  if (!serviceAvailable_) return;
  const char* name = DimensionName(index);
  AnalyticsService* service = Service();
  if (name && service) service->SetUserProperty(name, property);
}

void Analytics::TrackScreen(const std::string& screenName) {
  Send(AnalyticsService::kEventScreenView, {{AnalyticsService::kParameterScreenName, screenName}});
}

void Analytics::LogLevelStart(const std::string& table, const std::string& ball) {
  Send(AnalyticsService::kEventLevelStart,
       {{AnalyticsService::kParameterLevelName, LEVEL_NAME}, {"level_table", table}, {"level_ball", ball}});
}

void Analytics::LogLevelEnd() {
  Send(AnalyticsService::kEventLevelEnd, {{AnalyticsService::kParameterLevelName, LEVEL_NAME}});
}

void Analytics::LogScore(std::int64_t score) {
  if (!serviceAvailable_) return;
  // The threshold itself counts: 2200 sends a high score event and then the ordinary score event,
  // 2199 only the latter.
  if (score >= HIGH_SCORE_THRESHOLD) LogHighScore(score);
  Send(AnalyticsService::kEventPostScore, {{AnalyticsService::kParameterScore, score}});
}

// Applies no threshold of its own, so a direct call reports whatever score it is given.
void Analytics::LogHighScore(std::int64_t score) { Send("high_score", {{"high_score_value", score}}); }

void Analytics::LogSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                        std::int64_t val) {
  Send(AnalyticsService::kEventSpendVirtualCurrency,
       {{AnalyticsService::kParameterItemName, itemName},
        {AnalyticsService::kParameterVirtualCurrencyName, virtualCurrencyName},
        {AnalyticsService::kParameterValue, val}});
}

void Analytics::LogUnlockAchievement(const std::string& id) {
  Send(AnalyticsService::kEventUnlockAchievement, {{AnalyticsService::kParameterAchievementId, id}});
}

void Analytics::LogAdReward(const std::string& context, const std::string& reward_type, const std::string& reward,
                            std::int64_t value) {
  Send("ad_reward_click", {{"ad_reward_context", context},
                           {"ad_reward_type", reward_type},
                           {"ad_reward_desc", reward},
                           {"ad_reward_value", value}});
}

void Analytics::LogAdCrossPromo(const std::string& medium, const std::string& ad_content) {
  Send("ad_cross_promo_click", {{"ad_crosspromo_campaign", std::string("CrossPromo")},
                                {"ad_crosspromo_medium", medium},
                                {"ad_crosspromo_name", ad_content}});
}

// The category becomes the event's name, not a parameter: category "shop" with action "open" is
// sent as an event "shop" whose "action" is "open".
void Analytics::LogEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::int64_t value) {
  Send(category, {{"action", action}, {"label", label}, {"value", value}});
}

// The value is text only, so a caller with a number has to format it first.
void Analytics::LogEventCustom(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue) {
  if (!platform::Platform::IsMobile()) return;
  Send(eventName, {{parameterName, parameterValue}});
}

}  // namespace rolvex

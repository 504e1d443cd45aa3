#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The value of one event parameter: a text or a whole number.
using AnalyticsValue = std::variant<std::string, std::int64_t>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
  bool operator==(const AnalyticsParameter&) const = default;
};

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

// The answer of the SDK's dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

inline const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

// A live change of the remote configuration, pushed by the service while the app runs.
struct RemoteConfigUpdate {
  bool hasError = false;
  std::string error;
  std::vector<std::string> updatedKeys;
};

// The mobile SDK's three services: analytics (events, user properties), the crash reporter and
// remote configuration. Completion callbacks run on the main thread; a backend may also run one
// before the call that was handed it returns, so callers rely on neither order.
class AnalyticsService {
 public:
  // The service's predefined events and parameters.
  static constexpr const char* kEventScreenView = "screen_view";
  static constexpr const char* kEventLevelStart = "level_start";
  static constexpr const char* kEventLevelEnd = "level_end";
  static constexpr const char* kEventPostScore = "post_score";
  static constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* kEventUnlockAchievement = "unlock_achievement";
  static constexpr const char* kParameterScreenName = "screen_name";
  static constexpr const char* kParameterLevelName = "level_name";
  static constexpr const char* kParameterScore = "score";
  static constexpr const char* kParameterItemName = "item_name";
  static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterAchievementId = "achievement_id";

  using ConfigUpdateHandler = std::function<void(const RemoteConfigUpdate&)>;

  virtual ~AnalyticsService() = default;

  virtual void SetLogLevel(AnalyticsLogLevel level) = 0;
  // Checks (and where it can, repairs) what the SDK needs on the device; answers later.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;

  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

  virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;

  // Remote configuration: defaults, a fetch into a pending set, activation of that set, and reads
  // of the active values (falling back to the defaults, then 0).
  virtual void SetRemoteConfigDefaults(const std::map<std::string, std::int64_t>& defaults,
                                       std::function<void()> done) = 0;
  virtual void FetchRemoteConfig(std::function<void(bool succeeded)> done) = 0;
  virtual void ActivateRemoteConfig(std::function<void()> done) = 0;
  virtual std::int64_t GetRemoteConfigLong(const std::string& key) const = 0;
  // Returns an id for RemoveConfigUpdateListener.
  virtual std::size_t AddConfigUpdateListener(ConfigUpdateHandler handler) = 0;
  virtual void RemoveConfigUpdateListener(std::size_t id) = 0;
};

}  // namespace platform

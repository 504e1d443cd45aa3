/*
 * Keeps analytics and remote configuration in local files: events, user properties and crashes are
 * appended to a log as JSON lines, and remote values are read from a JSON file. Answers are queued
 * by Later and run by Poll, so the owner has to keep polling. Remote values move from the file to
 * fetched_ and, on activation, to active_, which lookups try before defaults_. While there are
 * listeners, Poll also watches the file and announces changed keys. A process-wide terminate
 * handler writes the crash line.
 */
#include "platform/sandbox/sandbox_analytics_service.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/files.h"
#include "engine/json_text.h"

namespace platform {

namespace {

// The service whose log receives the crash line; one at a time, like the process-wide handler.
SandboxAnalyticsService* crashTarget = nullptr;
// The handler that was in place before OnTerminate, called once the crash line is written; null
// when there is nothing else to call.
std::terminate_handler chainedTerminate = nullptr;

// Records the reason, then hands over to the earlier handler. The abort covers a missing handler
// or one that returns, since a terminate handler must not return.
[[noreturn]] void OnTerminate() {
  if (crashTarget) {
    std::string reason = "terminate called without an active exception";
    // Null when terminate was called with no exception being handled; the first text then stands.
    if (std::exception_ptr error = std::current_exception()) {
      try {
        // An exception_ptr cannot be inspected directly, so the exception is thrown again to reach
        // its what().
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reason = std::string("uncaught exception: ") + e.what();
      } catch (...) {
        reason = "uncaught exception of an unknown type";
      }
    }
    crashTarget->RecordFatalCrash(reason);
  }
  if (chainedTerminate) chainedTerminate();
  std::abort();
}

// Fields are padded to a fixed width, so the texts sort by time. tm_year counts from 1900 and
// tm_mon from 0, hence the additions.
std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same instant as the seconds, so the two parts belong together.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// Accepts any JSON value: numbers out of range are clamped, fractions are cut towards zero, and
// what cannot be read gives 0. So 2.9 gives 2, -2.9 gives -2, "42" gives 42 and null gives 0.
std::int64_t ToLong(const nlohmann::json& value) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  // Must come before the integer test, which is true for unsigned values too; a value above the
  // int64 maximum would turn negative there.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    return v > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(v);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double v = std::trunc(value.get<double>());
    // This is 2 to the power 63, one past the largest int64. Casting a double that large would be
    // undefined behaviour.
    if (v >= 9.2233720368547758e18) return kMax;
    if (v <= -9.2233720368547758e18) return kMin;
    return static_cast<std::int64_t>(v);
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: from_chars stops at the first foreign character without an error, so
    // "42x" would otherwise count as 42.
    if (error == std::errc() && end == text.data() + text.size()) return v;
  }
  return 0;
}

// Keys whose values differ between the two sets, in key order.
std::vector<std::string> ChangedKeys(const nlohmann::json& before, const nlohmann::json& after) {
  std::set<std::string> keys;
  for (auto it = before.begin(); it != before.end(); ++it) keys.insert(it.key());
  for (auto it = after.begin(); it != after.end(); ++it) keys.insert(it.key());
  std::vector<std::string> changed;
  for (const std::string& key : keys) {
    const bool inBefore = before.contains(key);
    const bool inAfter = after.contains(key);
    // A key that appears or vanishes counts as changed: going from {"a":1,"b":2} to {"b":3,"c":4}
    // gives a, b and c. Presence is compared first because [] on a const object requires the key
    // to exist.
    if (inBefore != inAfter || (inBefore && before[key] != after[key])) changed.push_back(key);
  }
  return changed;
}

}  // namespace

SandboxAnalyticsService::SandboxAnalyticsService(std::filesystem::path dataDirectory)
    : dataDirectory_(std::move(dataDirectory)) {}

// Withdraws the crash handler, so OnTerminate is not left with a pointer to a destroyed service.
SandboxAnalyticsService::~SandboxAnalyticsService() { SetReportUncaughtExceptionsAsFatal(false); }

void SandboxAnalyticsService::Poll(double nowSeconds) {
  std::vector<std::function<void()>> due;
  // Swapping empties the queue first, so a task may call Later without disturbing the loop.
  due.swap(queued_);
  // Work queued by these answers waits for the next poll, as an answer from a real SDK would.
  for (auto& task : due) task();
  if (listeners_.empty()) return;
  // While no check has been made yet the file is looked at immediately; after that at least
  // kConfigPollSeconds lie between checks.
  if (lastConfigCheck_ && nowSeconds - *lastConfigCheck_ < kConfigPollSeconds) return;
  lastConfigCheck_ = nowSeconds;
  CheckConfigFile();
}

// Tasks still queued when the service is destroyed are never run.
void SandboxAnalyticsService::Later(std::function<void()> task) { queued_.push_back(std::move(task)); }

void SandboxAnalyticsService::SetLogLevel(AnalyticsLogLevel level) { logLevel_ = level; }

void SandboxAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Later([done = std::move(done)] { done(DependencyStatus::Available); });
}

void SandboxAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& p : parameters) {
    // Each value is stored under its own type, so numbers stay numbers in the log. If a name
    // occurs twice, the last value wins.
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json line;
  line["time"] = UtcTimestamp();
  line["type"] = "event";
  line["name"] = name;
  line["parameters"] = std::move(values);
  // Each line carries the properties as they stand now, so it can be read without the earlier
  // lines.
  line["userProperties"] = userProperties_;
  Append(std::move(line));
}

void SandboxAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  // Updated before the line is built, so the line's own copy of the properties has the new value.
  userProperties_[name] = value;
  nlohmann::ordered_json line;
  line["time"] = UtcTimestamp();
  line["type"] = "user_property";
  line["name"] = name;
  line["value"] = value;
  line["userProperties"] = userProperties_;
  Append(std::move(line));
}

void SandboxAnalyticsService::SetReportUncaughtExceptionsAsFatal(bool fatal) {
  if (fatal && !crashHandlerInstalled_) {
    previousTerminate_ = std::set_terminate(OnTerminate);
    // When another service has already installed OnTerminate, chaining to it would make it call
    // itself without end.
    chainedTerminate = previousTerminate_ == OnTerminate ? nullptr : previousTerminate_;
    crashTarget = this;
    crashHandlerInstalled_ = true;
  } else if (!fatal && crashHandlerInstalled_) {
    // If another service has since become the target, the handler serves that one and must stay in
    // place.
    if (crashTarget == this) {
      crashTarget = nullptr;
      std::set_terminate(previousTerminate_);
    }
    crashHandlerInstalled_ = false;
  }
}

void SandboxAnalyticsService::RecordFatalCrash(const std::string& reason) {
  nlohmann::ordered_json line;
  line["time"] = UtcTimestamp();
  line["type"] = "crash";
  line["fatal"] = true;
  line["reason"] = reason;
  line["userProperties"] = userProperties_;
  Append(std::move(line));
}

void SandboxAnalyticsService::SetRemoteConfigDefaults(const std::map<std::string, std::int64_t>& defaults,
                                                      std::function<void()> done) {
  // Replaces the whole set rather than merging, and lookups see it at once; only the notice waits
  // for Poll.
  defaults_ = defaults;
  Later(std::move(done));
}

void SandboxAnalyticsService::FetchRemoteConfig(std::function<void(bool succeeded)> done) {
  // Stamped before reading: if the file changes in between, the next check sees a different stamp
  // and reads it again.
  configStamp_ = StampOfConfigFile();
  fetched_ = ReadConfigFile();
  // A missing or unreadable file is an answer without values: the defaults stay in force.
  Later([done = std::move(done)] { done(true); });
}

void SandboxAnalyticsService::ActivateRemoteConfig(std::function<void()> done) {
  // A copy, so later fetches do not touch the values in force until the next activation.
  active_ = fetched_;
  Later(std::move(done));
}

std::int64_t SandboxAnalyticsService::GetRemoteConfigLong(const std::string& key) const {
  // An active key wins even when its value is not a number: "abc" gives 0, not the default.
  if (auto it = active_.find(key); it != active_.end()) return ToLong(*it);
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return 0;
}

std::size_t SandboxAnalyticsService::AddConfigUpdateListener(ConfigUpdateHandler handler) {
  // Ids only count upwards, so an old id cannot remove a newer listener.
  listeners_.emplace_back(++lastListenerId_, std::move(handler));
  return lastListenerId_;
}

void SandboxAnalyticsService::RemoveConfigUpdateListener(std::size_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SandboxAnalyticsService::Append(nlohmann::ordered_json line) {
  // Invalid UTF-8 in a game text must not cost the line: it is written with replacement characters.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (logLevel_ <= AnalyticsLogLevel::Info) spdlog::info("[analytics] {}", text);
  std::error_code ec;
  // The error code is not examined, because a directory that could not be made shows up as a
  // failed append below.
  std::filesystem::create_directories(dataDirectory_, ec);
  const std::filesystem::path path = eventLogPath();
  // A line cut short by an earlier crash is closed first, so it never swallows this one.
  std::string problem;
  if (!engine::files::AppendRecord(path, text + "\n", problem))
    spdlog::warn("Analytics sandbox: cannot append to {}: {}", path.string(), problem);
}

SandboxAnalyticsService::FileStamp SandboxAnalyticsService::StampOfConfigFile() const {
  FileStamp stamp;
  std::error_code ec;
  const std::filesystem::path path = remoteConfigPath();
  if (!std::filesystem::is_regular_file(path, ec)) return stamp;
  stamp.modified = std::filesystem::last_write_time(path, ec);
  if (ec) return stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  if (ec) return stamp;
  // Set only after both queries have succeeded, so exists being true means the time and size are
  // usable.
  stamp.exists = true;
  return stamp;
}

// Gives an object in every case, empty when the file cannot be used, so callers can look up keys
// without checking.
nlohmann::json SandboxAnalyticsService::ReadConfigFile() {
  const std::filesystem::path path = remoteConfigPath();
  std::string problem;
  nlohmann::json values = nlohmann::json::object();
  const engine::files::ReadResult read = engine::files::Read(path);
  if (!read) {
    problem = read.describe();
  } else {
    nlohmann::json parsed = engine::ParseJson(*read.bytes);
    if (parsed.is_discarded()) {
      problem = "not valid JSON, or nested too deep";
    } else if (!parsed.is_object()) {
      problem = "not a JSON object of key and value";
    } else {
      values = std::move(parsed);
    }
  }
  // Logged only when the state changes, so repeated checks of a bad file do not fill the log. A
  // good file resets the text, and a later failure is reported again.
  if (problem != lastConfigProblem_) {
    if (problem == "absent") {
      spdlog::info("Analytics sandbox: no {}; remote values are the defaults", path.string());
    } else if (!problem.empty()) {
      spdlog::warn("Analytics sandbox: {} is {}; remote values are the defaults", path.string(), problem);
    }
    lastConfigProblem_ = problem;
  }
  return values;
}

void SandboxAnalyticsService::CheckConfigFile() {
  const FileStamp stamp = StampOfConfigFile();
  // An untouched file is recognised by its stamp and not read again.
  if (stamp == configStamp_) return;
  configStamp_ = stamp;
  nlohmann::json values = ReadConfigFile();
  RemoteConfigUpdate update;
  // Compared with fetched_, not active_, so a change is announced once even if nobody activates
  // it.
  update.updatedKeys = ChangedKeys(fetched_, values);
  // A file that was saved again with the same values is no news to the listeners.
  if (update.updatedKeys.empty()) return;
  // Stored before the listeners are told, so a handler can call ActivateRemoteConfig and get the
  // new values without a fetch.
  fetched_ = std::move(values);
  // A listener may remove itself (or another) while it is told.
  const auto listeners = listeners_;
  // Runs over the copy, so a listener removed during this round may still be told once.
  for (const auto& [id, handler] : listeners) handler(update);
}

}  // namespace platform

/*
 * Plays the analytics and remote configuration SDK for tests: what the game sends lands in public
 * fields, and callbacks pass through Answer, which runs them or holds them for RunPending. Remote
 * values move in stages, from serverValues to fetched_ by a fetch or a push, then to active_ by
 * activation. Reads see active values and defaults, so a new value stays hidden until
 * ActivateRemoteConfig is called.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics_service.h"

namespace testing_support {

// A scriptable analytics SDK: records what the game sends, answers the dependency check with a set
// status, serves `serverValues` as the remote configuration and pushes live updates on request.
// Answers come at once, or, with `answerAtOnce` off, only when the test calls RunPending().
class FakeAnalyticsService final : public platform::AnalyticsService {
 public:
  struct Event {
    std::string name;
    std::vector<platform::AnalyticsParameter> parameters;
    // Parameters must match in order as well as in content.
    bool operator==(const Event&) const = default;
  };

  platform::DependencyStatus dependencyStatus = platform::DependencyStatus::Available;
  bool fetchSucceeds = true;
  bool answerAtOnce = true;
  std::map<std::string, std::int64_t> serverValues;

  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> userProperties;  // in the order set
  std::optional<platform::AnalyticsLogLevel> logLevel;
  bool uncaughtExceptionsFatal = false;
  std::map<std::string, std::int64_t> defaults;
  int dependencyChecks = 0;
  int fetches = 0;

  // Runs the answers held back so far (and those they hold back in turn).
  void RunPending() {
    while (!pending_.empty()) {
      // The batch is moved out because a task may call Answer and append to pending_, which would
      // invalidate this loop's iterators. Such additions run in the next pass.
      auto due = std::move(pending_);
      pending_.clear();
      for (auto& task : due) task();
    }
  }
  // The server's values change and every listener hears of it.
  void PushUpdate(std::map<std::string, std::int64_t> values) {
    platform::RemoteConfigUpdate update;
    // Lists each key of the new map, changed or not, but no dropped key: going from {a:1, b:2} to
    // {a:1} reports only a.
    for (const auto& [key, value] : values) update.updatedKeys.push_back(key);
    serverValues = std::move(values);
    // Set before Notify, so a listener can activate the new values from its handler.
    fetched_ = serverValues;
    Notify(update);
  }
  void PushFailedUpdate(std::string error) {
    platform::RemoteConfigUpdate update;
    update.hasError = true;
    update.error = std::move(error);
    Notify(update);
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  void SetLogLevel(platform::AnalyticsLogLevel level) override { logLevel = level; }
  void CheckAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override {
    ++dependencyChecks;
    // The status is read when the answer runs, so a test may still change it while the answer is
    // held.
    Answer([this, done = std::move(done)] { done(dependencyStatus); });
  }
  void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    userProperties.emplace_back(name, value);
  }
  void SetReportUncaughtExceptionsAsFatal(bool fatal) override { uncaughtExceptionsFatal = fatal; }
  void SetRemoteConfigDefaults(const std::map<std::string, std::int64_t>& values, std::function<void()> done) override {
    defaults = values;
    Answer(std::move(done));
  }
  void FetchRemoteConfig(std::function<void(bool)> done) override {
    ++fetches;
    // A failed fetch keeps the values fetched earlier. The flag is read again when the answer
    // runs, so keep it unchanged while one is held.
    if (fetchSucceeds) fetched_ = serverValues;
    Answer([this, done = std::move(done)] { done(fetchSucceeds); });
  }
  void ActivateRemoteConfig(std::function<void()> done) override {
    // Takes effect at once, even when the callback is held back.
    active_ = fetched_;
    Answer(std::move(done));
  }
  std::int64_t GetRemoteConfigLong(const std::string& key) const override {
    // With a default of 5 and an active 7 the result is 7; with no active entry it is 5, and an
    // unknown key gives 0.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return 0;
  }
  std::size_t AddConfigUpdateListener(ConfigUpdateHandler handler) override {
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer listener.
    listeners_.emplace_back(++lastListener_, std::move(handler));
    return lastListener_;
  }
  void RemoveConfigUpdateListener(std::size_t id) override {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }

 private:
  void Answer(std::function<void()> task) {
    if (answerAtOnce) {
      task();
    } else {
      pending_.push_back(std::move(task));
    }
  }
  void Notify(const platform::RemoteConfigUpdate& update) {
    // Iterates over a copy, so handlers may add or remove listeners. One removed during the round
    // is still called in it.
    const auto listeners = listeners_;
    for (const auto& [id, handler] : listeners) handler(update);
  }

  std::vector<std::function<void()>> pending_;
  std::map<std::string, std::int64_t> fetched_, active_;
  std::vector<std::pair<std::size_t, ConfigUpdateHandler>> listeners_;
  std::size_t lastListener_ = 0;
};

}  // namespace testing_support

#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics_service.h"

namespace platform {

// Stands in for the analytics SDK on the desktop, so a tester can see what the game sent:
// - every event, screen view and user-property change is appended as one JSON line to
//   "analytics.jsonl" in the data directory, with the user properties as they stand and a time;
// - remote values come from "remote-config.json" there (one JSON object of key -> value); a change
//   of that file while the game runs arrives as a live configuration update;
// - with uncaught exceptions reported as fatal, a crash is written as a last line before the abort.
// Answers come on the next Poll, which the main loop calls once per frame.
class SandboxAnalyticsService final : public AnalyticsService {
 public:
  static constexpr const char* kEventLogFile = "analytics.jsonl";
  static constexpr const char* kRemoteConfigFile = "remote-config.json";
  // How often the remote configuration file is looked at while someone listens for updates.
  static constexpr double kConfigPollSeconds = 1.0;

  explicit SandboxAnalyticsService(std::filesystem::path dataDirectory);
  ~SandboxAnalyticsService() override;
  SandboxAnalyticsService(const SandboxAnalyticsService&) = delete;
  SandboxAnalyticsService& operator=(const SandboxAnalyticsService&) = delete;

  // Runs the answers queued since the last call and, about once a second, checks the remote
  // configuration file for a change. `nowSeconds` is any steadily rising clock.
  void Poll(double nowSeconds);

  void SetLogLevel(AnalyticsLogLevel level) override;
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
  void SetRemoteConfigDefaults(const std::map<std::string, std::int64_t>& defaults,
                               std::function<void()> done) override;
  void FetchRemoteConfig(std::function<void(bool succeeded)> done) override;
  void ActivateRemoteConfig(std::function<void()> done) override;
  std::int64_t GetRemoteConfigLong(const std::string& key) const override;
  std::size_t AddConfigUpdateListener(ConfigUpdateHandler handler) override;
  void RemoveConfigUpdateListener(std::size_t id) override;

  std::filesystem::path eventLogPath() const { return dataDirectory_ / kEventLogFile; }
  std::filesystem::path remoteConfigPath() const { return dataDirectory_ / kRemoteConfigFile; }

  // Writes the crash line for an exception nobody caught (the terminate handler's work).
  void RecordFatalCrash(const std::string& reason);

 private:
  // The file's identity at one look: absent, or its modification time and size.
  struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
  };

  void Later(std::function<void()> task);
  void Append(nlohmann::ordered_json line);
  FileStamp StampOfConfigFile() const;
  // The values the file holds now; none when it is absent or unreadable (logged once per state).
  nlohmann::json ReadConfigFile();
  void CheckConfigFile();

  std::filesystem::path dataDirectory_;
  AnalyticsLogLevel logLevel_ = AnalyticsLogLevel::Info;
  std::vector<std::function<void()>> queued_;
  nlohmann::ordered_json userProperties_ = nlohmann::ordered_json::object();
  std::map<std::string, std::int64_t> defaults_;
  nlohmann::json fetched_ = nlohmann::json::object();
  nlohmann::json active_ = nlohmann::json::object();
  std::vector<std::pair<std::size_t, ConfigUpdateHandler>> listeners_;
  std::size_t lastListenerId_ = 0;
  std::optional<double> lastConfigCheck_;
  FileStamp configStamp_;
  std::string lastConfigProblem_;
  bool crashHandlerInstalled_ = false;
  std::terminate_handler previousTerminate_ = nullptr;
};

}  // namespace platform

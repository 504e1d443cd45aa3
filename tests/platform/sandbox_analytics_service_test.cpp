/*
 * Checks the sandbox analytics service through the two files it works with: a log that gains one
 * JSON line per report, and a JSON file that supplies the remote config values. Answers to
 * requests wait for Poll, so the tests step the service by hand with times of their own choosing.
 * Remote values pass through two stages: a fetch or a live update brings them in, and
 * ActivateRemoteConfig makes them the ones the getter returns. Each test works in its own
 * temporary directory.
 */
#include "platform/sandbox/sandbox_analytics_service.h"

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using platform::SandboxAnalyticsService;
using nlohmann::json;

// The JSON texts in the tests spell this key out again, so both have to change together.
constexpr const char* kKey = "InAppRateGameMinGames";

// A last line without a newline still counts as a line, which the test of a cut-short log relies
// on. A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text has been written out
  // before the service next looks at the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class SandboxAnalyticsTest : public ::testing::Test {
 protected:
  // Must stay above the service: members are built in order of declaration, and the service needs
  // this path. Destruction runs the other way, so the service goes before its folder.
  testing_support::TempDir dir;
  SandboxAnalyticsService service{dir.path()};

  // Fetches and activates the remote values the way the game does, answers included.
  void FetchAndActivate(double now = 0.0) {
    // Each request needs its own Poll, because its answer is held until then. Both flags are
    // checked so that a refused fetch does not pass for a loaded file.
    bool fetched = false, activated = false;
    service.FetchRemoteConfig([&](bool ok) { fetched = ok; });
    service.Poll(now);
    service.ActivateRemoteConfig([&] { activated = true; });
    service.Poll(now);
    ASSERT_TRUE(fetched && activated);
  }
  // Moves the file's modification time on, so even a same-second rewrite reads as a change.
  void Touch(const std::filesystem::path& file, int seconds) {
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
  }
};

TEST_F(SandboxAnalyticsTest, EachReportIsOneJsonLineWithTheUserPropertiesOfThatMoment) {
  service.LogEvent("level_start", {{"level_name", std::string("Default Level")}, {"count", std::int64_t{3}}});
  service.SetUserProperty("FACEBOOK_CLICKER", "True");
  service.LogEvent("screen_view", {{"screen_name", std::string("[Android] RXAE - StartGame")}});
  // The byte C3 opens a two-byte UTF-8 sequence that never continues, and the JSON library's
  // default output throws on such text.
  service.LogEvent("bad text", {{"name", std::string("caf\xC3")}});

  const auto lines = Lines(service.eventLogPath());
  // Three events and one property change make four lines. The first event comes before the
  // property is set and so carries none; the third carries it.
  ASSERT_EQ(lines.size(), 4u);
  const json first = json::parse(lines[0]);
  EXPECT_EQ(first["type"], "event");
  EXPECT_EQ(first["name"], "level_start");
  EXPECT_EQ(first["parameters"], (json{{"level_name", "Default Level"}, {"count", 3}}));
  EXPECT_EQ(first["userProperties"], json::object());
  EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << first["time"];

  const json property = json::parse(lines[1]);
  EXPECT_EQ(property["type"], "user_property");
  EXPECT_EQ(property["name"], "FACEBOOK_CLICKER");
  EXPECT_EQ(property["value"], "True");

  const json screen = json::parse(lines[2]);
  EXPECT_EQ(screen["parameters"]["screen_name"], "[Android] RXAE - StartGame");
  EXPECT_EQ(screen["userProperties"], (json{{"FACEBOOK_CLICKER", "True"}}));
  // A text that is not UTF-8 still gives a readable line.
  EXPECT_NO_THROW(json::parse(lines[3]));
}

TEST_F(SandboxAnalyticsTest, AppendingNeverJoinsALineCutShortEarlier) {
  // The log ends in the middle of a record with no newline. The next report has to start a new
  // line, or both the fragment and the new record would be unreadable.
  WriteFile(service.eventLogPath(), "{\"type\":\"event\",\"name\":\"whole\"}\n{\"type\":\"ev");
  service.LogEvent("next", {});
  const auto lines = Lines(service.eventLogPath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"type\":\"event\",\"name\":\"whole\"}");
  EXPECT_EQ(lines[1], "{\"type\":\"ev");
  EXPECT_EQ(json::parse(lines[2])["name"], "next");
}

TEST_F(SandboxAnalyticsTest, AnswersComeOnTheNextPoll) {
  std::vector<std::string> order;
  // A request made inside an answer waits for the following poll. The first Poll therefore runs
  // only the dependency answer, and the second one runs the answer for the defaults.
  service.CheckAndFixDependencies([&](platform::DependencyStatus status) {
    order.push_back(platform::ToString(status));
    service.SetRemoteConfigDefaults({{kKey, 100}}, [&] { order.push_back("defaults"); });
  });
  EXPECT_TRUE(order.empty());
  service.Poll(0.0);
  EXPECT_EQ(order, std::vector<std::string>{"Available"});
  service.Poll(0.0);
  EXPECT_EQ(order, (std::vector<std::string>{"Available", "defaults"}));
}

TEST_F(SandboxAnalyticsTest, RemoteValuesComeFromTheFileAndFallBackToTheDefaults) {
  struct Case {
    const char* file;  // nullptr: no file
    std::int64_t expected;
  };
  // A number given as text is converted and a fraction is dropped, so "75" gives 75 and 12.9 gives
  // 12. A text that is no number gives 0, not the default, because the key is present. A missing
  // key, a missing file, broken JSON and a document that is no object all give the default of 100.
  const std::vector<Case> cases = {
      {R"({"InAppRateGameMinGames": 50})", 50},
      {R"({"InAppRateGameMinGames": "75"})", 75},
      {R"({"InAppRateGameMinGames": 12.9})", 12},
      {R"({"InAppRateGameMinGames": "many"})", 0},
      {R"({"OtherKey": 5})", 100},
      {nullptr, 100},
      {R"({"InAppRateGameMinGames": 50)", 100},
      {R"([50])", 100},
  };
  service.SetRemoteConfigDefaults({{kKey, 100}}, [] {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // Clears the file of the previous case, so the case without a file really has none; removing a
    // file that is not there is no error.
    std::filesystem::remove(service.remoteConfigPath());
    if (c.file) WriteFile(service.remoteConfigPath(), c.file);
    FetchAndActivate();
    EXPECT_EQ(service.GetRemoteConfigLong(kKey), c.expected);
  }
  // A key with neither a remote value nor a default reads as 0.
  EXPECT_EQ(service.GetRemoteConfigLong("NoSuchKey"), 0);
}

TEST_F(SandboxAnalyticsTest, ABrokenFileIsLoggedOnceWhileItStaysBroken) {
  WriteFile(service.remoteConfigPath(), "{ not json");
  testing_support::LogCapture log;
  FetchAndActivate();
  FetchAndActivate();
  const std::string text = log.Text();
  // Each message ends in a newline, so one newline after two fetches means that the second fetch
  // stayed quiet.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("not valid JSON"), std::string::npos) << text;
}

TEST_F(SandboxAnalyticsTest, AChangedFileIsALiveUpdateForTheListeners) {
  WriteFile(service.remoteConfigPath(), R"({"InAppRateGameMinGames": 100})");
  FetchAndActivate();
  std::vector<platform::RemoteConfigUpdate> updates;
  service.AddConfigUpdateListener([&](const platform::RemoteConfigUpdate& u) { updates.push_back(u); });
  // This look sets the pace for the ones after it: 10.5 is too early although the file has changed
  // by then, and 11.0 is a full second later and finds the change.
  service.Poll(10.0);  // first look: nothing changed since the fetch
  EXPECT_TRUE(updates.empty());

  WriteFile(service.remoteConfigPath(), R"({"InAppRateGameMinGames": 50})");
  Touch(service.remoteConfigPath(), 2);
  service.Poll(10.5);  // looked at about once a second, not every frame
  EXPECT_TRUE(updates.empty());
  service.Poll(11.0);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_FALSE(updates[0].hasError);
  EXPECT_EQ(updates[0].updatedKeys, std::vector<std::string>{kKey});
  // Announced, not yet active.
  EXPECT_EQ(service.GetRemoteConfigLong(kKey), 100);
  // The new value can be read straight after this call, with no Poll in between.
  service.ActivateRemoteConfig([] {});
  EXPECT_EQ(service.GetRemoteConfigLong(kKey), 50);

  // Rewritten with the same values: no update.
  WriteFile(service.remoteConfigPath(), R"({ "InAppRateGameMinGames" : 50 })");
  // The later file time makes the service look at the content again. Only the spacing differs, so
  // the values compare equal and the count stays at 1.
  Touch(service.remoteConfigPath(), 4);
  service.Poll(12.0);
  EXPECT_EQ(updates.size(), 1u);

  // Removed: the key goes back to its default.
  service.SetRemoteConfigDefaults({{kKey, 100}}, [] {});
  // A vanished file counts as a change too, so the listener hears a second update. Activating it
  // drops the 50 and lets the default show through.
  std::filesystem::remove(service.remoteConfigPath());
  service.Poll(13.0);
  ASSERT_EQ(updates.size(), 2u);
  service.ActivateRemoteConfig([] {});
  EXPECT_EQ(service.GetRemoteConfigLong(kKey), 100);
}

TEST_F(SandboxAnalyticsTest, WithoutListenersTheFileIsNotWatched) {
  WriteFile(service.remoteConfigPath(), R"({"InAppRateGameMinGames": 100})");
  FetchAndActivate();
  std::vector<platform::RemoteConfigUpdate> updates;
  const auto id = service.AddConfigUpdateListener([&](const platform::RemoteConfigUpdate& u) { updates.push_back(u); });
  service.RemoveConfigUpdateListener(id);
  WriteFile(service.remoteConfigPath(), R"({"InAppRateGameMinGames": 50})");
  Touch(service.remoteConfigPath(), 2);
  // Well past the one-second pace, so the silence comes from having no listener and not from
  // looking too early.
  service.Poll(5.0);
  EXPECT_TRUE(updates.empty());
}

TEST_F(SandboxAnalyticsTest, AnUncaughtExceptionIsRecordedAsAFatalCrash) {
  const std::filesystem::path log = service.eventLogPath();
  // The block runs in a child process, so what it sets in memory is lost to this one. The log file
  // carries the result back.
  EXPECT_DEATH(
      {
        service.SetUserProperty("RATED_GAME", "v. 1.24.0");
        service.SetReportUncaughtExceptionsAsFatal(true);
        try {
          throw std::runtime_error("ball fell through the floor");
        } catch (...) {
          // Called inside the catch block, while the exception is still being handled, so the
          // terminate handler can read its text for the crash record.
          std::terminate();
        }
      },
      "");
  const auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 2u);
  const json crash = json::parse(lines[1]);
  EXPECT_EQ(crash["type"], "crash");
  EXPECT_EQ(crash["fatal"], true);
  EXPECT_EQ(crash["reason"], "uncaught exception: ball fell through the floor");
  EXPECT_EQ(crash["userProperties"], (json{{"RATED_GAME", "v. 1.24.0"}}));
}

}  // namespace

/*
 * Runs the static Analytics facade against an in-memory fake service and checks which events, user
 * properties and remote-config defaults reach it, and which values come back into the preferences.
 * The fixture shares the preference store and the fake with the installed platform, so a test
 * prepares both, calls Init, and reads the effect from the same two objects. The fake's answers
 * have to be set before Init, because a fake that answers at once lets the whole start-up finish
 * inside that call. Facade and platform are both static state, so each test ends by shutting down
 * the one and resetting the other.
 */
#include "online/analytics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory_preference_store.h"
#include "platform/platform.h"
#include "support/fake_analytics_service.h"
#include "support/log_capture.h"

namespace {

using platform::AnalyticsParameter;
using rolvex::Analytics;
using testing_support::FakeAnalyticsService;
using Event = FakeAnalyticsService::Event;

// The same string names the remote-config value and the preference that receives it, so the tests
// use it on both sides of a check.
constexpr const char* kMinGames = "InAppRateGameMinGames";

// Turns a list of events into one line for failure messages. Text is quoted and numbers are not,
// so the string "20" and the integer 20 can be told apart. A single level end reads
// level_end(level_name="Default Level" ) with a blank after each parameter.
std::string Describe(const std::vector<Event>& events) {
  std::string out;
  for (const auto& e : events) {
    out += e.name + "(";
    for (const auto& p : e.parameters) {
      out += p.name + "=";
      if (const auto* text = std::get_if<std::string>(&p.value)) {
        out += "\"" + *text + "\" ";
      } else {
        // std::get throws when the variant holds another type, so a further kind of parameter
        // value would need its own branch here.
        out += std::to_string(std::get<std::int64_t>(p.value)) + " ";
      }
    }
    out += ") ";
  }
  return out;
}

// Gives each test a fresh store and a fresh fake, since GoogleTest builds a new fixture object per
// test, and starts it on a device that does talk to the service.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Install("android"); }
  // The facade is shut down while the platform is still installed; only then are the backends
  // taken away.
  void TearDown() override {
    Analytics::Shutdown();
    platform::Platform::Reset();
  }

  // Hands over the pointers that prefs and fake hold at this moment. A test that assigns a new
  // fake has to call this again, or the platform keeps the old one. The device name must be one
  // that ProfileByName knows, because its result is dereferenced straight away.
  void Install(const std::string& device) {
    platform::Platform::Backends backends;
    backends.device = *platform::ProfileByName(device);
    backends.prefs = prefs;
    backends.analytics = fake;
    platform::Platform::Install(std::move(backends));
  }

  // Kept across Shutdown and a second Init within one test, so a preference written by the first
  // run is still there for the next.
  std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
  std::shared_ptr<FakeAnalyticsService> fake = std::make_shared<FakeAnalyticsService>();
};

// One facade call with the full list of events it must cause; order and parameter types count as
// well as the names.
struct ReportCase {
  const char* what;
  std::function<void()> report;
  std::vector<Event> expected;
};

// The two score cases pin the boundary: 2199 sends post_score alone, while 2200 sends high_score
// first and post_score after it. LogHighScore sends its event without a post_score.
TEST_F(AnalyticsTest, EachReportSendsItsEventAndParametersExactly) {
  const std::vector<ReportCase> cases = {
      {"screen view",
       [] { Analytics::TrackScreen("Panel_Prizes"); },
       {{"screen_view", {{"screen_name", "Panel_Prizes"}}}}},
      {"level start",
       [] { Analytics::LogLevelStart("Anniversary", "Classic"); },
       {{"level_start",
         {{"level_name", "Default Level"}, {"level_table", "Anniversary"}, {"level_ball", "Classic"}}}}},
      {"level end", [] { Analytics::LogLevelEnd(); }, {{"level_end", {{"level_name", "Default Level"}}}}},
      {"score below the high-score mark",
       [] { Analytics::LogScore(2199); },
       {{"post_score", {{"score", std::int64_t{2199}}}}}},
      {"score at the high-score mark",
       [] { Analytics::LogScore(2200); },
       {{"high_score", {{"high_score_value", std::int64_t{2200}}}},
        {"post_score", {{"score", std::int64_t{2200}}}}}},
      {"high score",
       [] { Analytics::LogHighScore(5000); },
       {{"high_score", {{"high_score_value", std::int64_t{5000}}}}}},
      {"spend virtual currency",
       [] { Analytics::LogSpendVirtualCurrency("NaturePebbles", "Tickets", 1500); },
       {{"spend_virtual_currency",
         {{"item_name", "NaturePebbles"}, {"virtual_currency_name", "Tickets"}, {"value", std::int64_t{1500}}}}}},
      {"unlock achievement",
       [] { Analytics::LogUnlockAchievement("FirstGame"); },
       {{"unlock_achievement", {{"achievement_id", "FirstGame"}}}}},
      {"ad reward",
       [] { Analytics::LogAdReward("GameOver", "Tickets", "Fixed ticket reward", 20); },
       {{"ad_reward_click",
         {{"ad_reward_context", "GameOver"},
          {"ad_reward_type", "Tickets"},
          {"ad_reward_desc", "Fixed ticket reward"},
          {"ad_reward_value", std::int64_t{20}}}}}},
      {"cross promotion",
       [] { Analytics::LogAdCrossPromo("Banner", "Other Title"); },
       {{"ad_cross_promo_click",
         {{"ad_crosspromo_campaign", "CrossPromo"},
          {"ad_crosspromo_medium", "Banner"},
          {"ad_crosspromo_name", "Other Title"}}}}},
      {"category event",
       [] { Analytics::LogEvent("Game", "Complete", "", 0); },
       {{"Game", {{"action", "Complete"}, {"label", ""}, {"value", std::int64_t{0}}}}}},
      {"custom event",
       [] { Analytics::LogEventCustom("AppTrackingTransparency", "Authorization", "Denied"); },
       {{"AppTrackingTransparency", {{"Authorization", "Denied"}}}}},
  };
  Analytics::Init();
  ASSERT_TRUE(Analytics::isServiceAvailable());
  for (const auto& c : cases) {
    // All cases share one Init, so the events of the previous case have to go before the next
    // report is compared.
    fake->events.clear();
    c.report();
    EXPECT_EQ(fake->events, c.expected) << c.what << ": sent " << Describe(fake->events);
  }
}

TEST_F(AnalyticsTest, UserPropertiesAreNamedByTheirDimension) {
  Analytics::Init();
  using D = Analytics::DIMENSION;
  const std::vector<std::pair<D, std::string>> dimensions = {{D::FACEBOOK_CLICKER, "FACEBOOK_CLICKER"},
                                                            {D::GAMECENTER_CLICKER, "GAMECENTER_CLICKER"},
                                                            {D::LEADERBOARDS_CLICKER, "LEADERBOARDS_CLICKER"},
                                                            {D::ACHIEVEMENTS_CLICKER, "ACHIEVEMENTS_CLICKER"},
                                                            {D::CHALLENGES_CLICKER, "CHALLENGES_CLICKER"},
                                                            {D::RATED_GAME, "RATED_GAME"}};
  for (const auto& [dimension, name] : dimensions) {
    fake->userProperties.clear();
    Analytics::SetUserProperty(dimension, "v. 1.24.0");
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(fake->userProperties.size(), 1u) << name;
    EXPECT_EQ(fake->userProperties[0], std::make_pair(name, std::string("v. 1.24.0")));
  }
  fake->userProperties.clear();
  // A value cast from a plain number instead of taken from the enum: nothing may be sent for it.
  Analytics::SetUserProperty(static_cast<D>(17), "True");
  EXPECT_TRUE(fake->userProperties.empty());
}

// The default handed to the service is the stored preference, 35 here, and 100 when no preference
// is stored.
TEST_F(AnalyticsTest, StartUpSetsTheSdkUpAndDefaultsTheRemoteValueFromThePreference) {
  prefs->SetInt(kMinGames, 35);
  Analytics::Init();
  EXPECT_EQ(fake->logLevel, platform::AnalyticsLogLevel::Error);
  EXPECT_TRUE(fake->uncaughtExceptionsFatal);
  EXPECT_EQ(fake->defaults, (std::map<std::string, std::int64_t>{{kMinGames, 35}}));

  Analytics::Shutdown();
  // The key has to go before the second Init, which reads it to choose the default.
  prefs->DeleteKey(kMinGames);
  Analytics::Init();
  EXPECT_EQ(fake->defaults, (std::map<std::string, std::int64_t>{{kMinGames, 100}}));
  // Without a value on the server the default is what the preference receives.
  EXPECT_EQ(prefs->GetInt(kMinGames, -1), 100);
}

TEST_F(AnalyticsTest, ReportsBeforeTheServiceIsAvailableAreDroppedNotQueued) {
  // Holds back the dependency answer until RunPending, which leaves the facade in the state
  // between Init and availability. One report is made before Init and two calls after it, so both
  // stretches are covered.
  fake->answerAtOnce = false;
  Analytics::TrackScreen("before start-up");
  Analytics::Init();
  Analytics::LogLevelStart("Anniversary", "Classic");
  Analytics::SetUserProperty(Analytics::DIMENSION::FACEBOOK_CLICKER, "True");
  EXPECT_FALSE(Analytics::isServiceAvailable());
  // Until the service is available a remote value reads as 0, not as the default of 100.
  EXPECT_EQ(Analytics::GetRemoteConfigLongValue(kMinGames), 0);
  fake->RunPending();
  ASSERT_TRUE(Analytics::isServiceAvailable());
  EXPECT_TRUE(fake->events.empty()) << Describe(fake->events);
  EXPECT_TRUE(fake->userProperties.empty());

  // Shows that reports do get through from now on, so the empty lists above come from dropping and
  // not from a facade that stays silent.
  Analytics::LogLevelEnd();
  EXPECT_EQ(fake->events, (std::vector<Event>{{"level_end", {{"level_name", "Default Level"}}}}));
}

TEST_F(AnalyticsTest, UnavailableDependenciesKeepTheFacadeSilentAndNameTheStatus) {
  fake->dependencyStatus = platform::DependencyStatus::UnavailableUpdateRequired;
  prefs->SetInt(kMinGames, 35);
  // The server's 50 differs from the stored 35, so a fetch that ran in spite of the failed check
  // would show in the preference.
  fake->serverValues[kMinGames] = 50;
  // Has to exist before Init, as the line it looks for is written during that call.
  testing_support::LogCapture log;
  Analytics::Init();
  EXPECT_NE(log.Text().find("UnavailableUpdateRequired"), std::string::npos) << log.Text();
  EXPECT_FALSE(Analytics::isServiceAvailable());
  Analytics::LogScore(3000);
  Analytics::SetUserProperty(Analytics::DIMENSION::RATED_GAME, "v. 1.24.0");
  EXPECT_TRUE(fake->events.empty());
  EXPECT_TRUE(fake->userProperties.empty());
  EXPECT_EQ(fake->fetches, 0);
  EXPECT_EQ(prefs->GetInt(kMinGames), 35);
}

// The platform is installed again with no analytics backend set, on a device that would otherwise
// use one.
TEST_F(AnalyticsTest, APhoneWithoutTheSdkStaysSilent) {
  platform::Platform::Backends backends;
  backends.device = *platform::ProfileByName("android");
  backends.prefs = prefs;
  platform::Platform::Install(std::move(backends));
  testing_support::LogCapture log;
  Analytics::Init();
  EXPECT_FALSE(Analytics::isServiceAvailable());
  EXPECT_NE(log.Text().find("no analytics service"), std::string::npos) << log.Text();
  Analytics::LogLevelEnd();
  EXPECT_EQ(Analytics::GetRemoteConfigLongValue(kMinGames), 0);
}

TEST_F(AnalyticsTest, OnlyAndroidAndIPhoneTalkToTheService) {
  for (const char* device : {"desktop", "android", "iphone"}) {
    SCOPED_TRACE(device);
    // Ends the previous device's run before its fake is replaced; Install must then follow the
    // assignment so that the new fake is the one in use.
    Analytics::Shutdown();
    fake = std::make_shared<FakeAnalyticsService>();
    fake->serverValues[kMinGames] = 60;
    Install(device);
    Analytics::Init();
    Analytics::LogEventCustom("AppTrackingTransparency", "Authorization", "Authorized");
    Analytics::LogLevelEnd();
    const bool phone = std::string(device) != "desktop";
    // On the desktop start-up does not even ask for the dependencies. On a phone it asks once, and
    // the two reports below Init arrive as two events.
    EXPECT_EQ(fake->dependencyChecks, phone ? 1 : 0);
    EXPECT_EQ(fake->events.size(), phone ? 2u : 0u) << Describe(fake->events);
    EXPECT_EQ(Analytics::GetRemoteConfigLongValue(kMinGames), phone ? 60 : 0);
  }
}

TEST_F(AnalyticsTest, TheFetchedRemoteValueReachesThePreference) {
  fake->serverValues[kMinGames] = 40;
  Analytics::Init();
  EXPECT_EQ(Analytics::GetRemoteConfigLongValue(kMinGames), 40);
  EXPECT_EQ(prefs->GetInt(kMinGames), 40);
  // One listener is registered after a successful fetch; the live updates come in through it.
  EXPECT_EQ(fake->listenerCount(), 1u);
}

TEST_F(AnalyticsTest, AFailedFetchLeavesThePreferenceAndListensForNothing) {
  prefs->SetInt(kMinGames, 35);
  fake->serverValues[kMinGames] = 40;
  fake->fetchSucceeds = false;
  Analytics::Init();
  EXPECT_EQ(prefs->GetInt(kMinGames), 35);
  EXPECT_EQ(fake->listenerCount(), 0u);
  // The fetch was tried once and not repeated, and its failure also keeps the listener from being
  // registered.
  EXPECT_EQ(fake->fetches, 1);
}

TEST_F(AnalyticsTest, ALiveUpdateChangesThePreferenceWithoutARestart) {
  prefs->SetInt(kMinGames, 100);
  Analytics::Init();
  fake->PushUpdate({{kMinGames, 50}});
  EXPECT_EQ(prefs->GetInt(kMinGames), 50);

  // A failed update brings no value, so the 50 from the last good one stays.
  fake->PushFailedUpdate("stream closed");
  EXPECT_EQ(prefs->GetInt(kMinGames), 50);

  // The service's 64-bit value is narrowed to the preference's 32 bits.
  fake->PushUpdate({{kMinGames, (std::int64_t{1} << 32) + 7}});
  // 2^32 + 7 is 4294967303; its low 32 bits are 7.
  EXPECT_EQ(prefs->GetInt(kMinGames), 7);
}

TEST_F(AnalyticsTest, ShutDownStopsListeningAndLateAnswersAreIgnored) {
  Analytics::Init();
  ASSERT_EQ(fake->listenerCount(), 1u);
  Analytics::Shutdown();
  EXPECT_EQ(fake->listenerCount(), 0u);
  Analytics::LogLevelEnd();
  EXPECT_TRUE(fake->events.empty());

  // An answer that arrives after the run ended changes nothing.
  fake->answerAtOnce = false;
  // Init leaves its question pending and Shutdown ends the run before RunPending delivers the
  // answer. The preference is set to 35 and the server to 50 in between, so a late answer that
  // still took effect would be seen.
  Analytics::Init();
  Analytics::Shutdown();
  prefs->SetInt(kMinGames, 35);
  fake->serverValues[kMinGames] = 50;
  fake->RunPending();
  EXPECT_FALSE(Analytics::isServiceAvailable());
  EXPECT_EQ(prefs->GetInt(kMinGames), 35);
  EXPECT_EQ(fake->listenerCount(), 0u);
}

}  // namespace

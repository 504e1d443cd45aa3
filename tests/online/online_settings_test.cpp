/*
 * Starts the game against a local HTTP server and checks what the settings fetch leaves in the
 * preferences and that the ad loading follows it, whether the fetch succeeds or fails. The fixture
 * puts the server address and the real curl client in place before the game starts, swaps the ad
 * loaders for counters, and lets a test run frames until the interstitial counter moves. A test
 * must set the server's answer before its first frame, because the fetch begins there. One test
 * fetches another file by name, and the last one calls the storing step directly, without the
 * network.
 */
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "flow/game_flow.h"
#include "online/online_settings.h"
#include "online/server_file.h"
#include "platform/desktop/curl_web_client.h"
#include "support/game_fixture.h"
#include "support/http_test_server.h"

namespace {

using rolvex::GameFlow;
using rolvex::OnlineSettings;
using testing_support::HttpTestServer;

// The server is given the path alone; the request itself also carries a ?t= query with the time.
const std::string kSettingsPath = "/settings/android/rolvexae/1.24.0/settings.txt";

// Encodes with the game's own key, so the start-up accepts the result. It consists of a Base64
// line, a line feed and a digest of 32 characters, which the tests below take apart.
std::string Encode(const std::string& json) { return rolvex::EncodeServerFile(json, GameFlow::secretKey()); }

// The real start-up against a settings server on the loopback interface. The house-ad loaders are
// stood in for by counters, so the test sees that the ad loading follows every fetch.
class OnlineSettingsTest : public testing_support::GameFixture {
 protected:
  // The address and the web client come before the base SetUp, because that call starts the game.
  // The counters come after it, since the start scene would otherwise overwrite them.
  void SetUp() override {
    rolvex::OverrideSettingsServerUrl(server.url() + "/settings");
    UseWeb(std::make_shared<platform::CurlWebClient>());
    settleBoot = false;  // these tests watch the start-up's first frames themselves
    GameFixture::SetUp();
    CountAdLoading();
    // What earlier starts left in the store (the start itself runs in the first frame).
    prefs().SetInt("RateGameNumGames", 5);
    // The stored 5 and 0 differ from what the served files offer, so a kept value and a fetched
    // one cannot be confused.
    prefs().SetInt("ShowMainMenuRateGame", 0);
  }
  // The loaders are static and their lambdas hold this fixture's address, so they are cleared
  // before the object goes away, but only after the game has stopped.
  void TearDown() override {
    GameFixture::TearDown();
    rolvex::OverrideSettingsServerUrl(std::nullopt);
    OnlineSettings::houseBannerLoader = nullptr;
    OnlineSettings::houseInterstitialLoader = nullptr;
  }

  // In place of the house-ad controllers' loaders, which the start scene has just set; the fetch
  // runs from the first frame on.
  void CountAdLoading() {
    OnlineSettings::houseBannerLoader = [this] { ++bannerLoads; };
    OnlineSettings::houseInterstitialLoader = [this] { ++interstitialLoads; };
  }
  // Hides the base version, so that a test which starts the game again gets its counters back in
  // the same step.
  void Boot(const std::string& device) {
    GameFixture::Boot(device);
    CountAdLoading();
  }

  // Runs frames until the fetch has ended (the interstitial loading is its last step).
  void RunUntilFetchEnded() {
    // The answer travels over a real socket, so the limit is wall-clock time; a number of frames
    // would say nothing about how long that takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (interstitialLoads == 0 && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop ends at once if the counter is already above zero, so a test that fetches
    // repeatedly must reset it first. A failure here leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(interstitialLoads, 1);
  }

  // Built with the fixture object, so its address is known by the time SetUp asks for it.
  HttpTestServer server;
  int bannerLoads = 0;
  int interstitialLoads = 0;
};

TEST_F(OnlineSettingsTest, AVerifiedFileIsStoredAndTheAdLoadingFollows) {
  // SetUp has started the game but run no frame, so this answer is still in time for the first
  // fetch. SomethingNew stands for a key the game does not know, which must not end up in the
  // store.
  server.Set(kSettingsPath, {200, Encode(R"({"RateGameNumGames": 7, "ShowMainMenuRateGame": 1,
      "UseAdmobBanner": 0, "DefaultBannerNetwork": "house", "SomethingNew": 3})")});
  // The two clock readings enclose the whole fetch, so the tick count in the request's query has
  // to lie between them.
  const std::int64_t before = rolvex::UtcTicksNow();
  RunUntilFetchEnded();
  const std::int64_t after = rolvex::UtcTicksNow();

  EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 7);
  EXPECT_EQ(prefs().GetInt("ShowMainMenuRateGame"), 1);
  EXPECT_EQ(prefs().GetInt("UseAdmobBanner"), 0);
  EXPECT_EQ(prefs().GetString("DefaultBannerNetwork"), "house");
  EXPECT_FALSE(prefs().HasKey("SomethingNew"));
  EXPECT_EQ(bannerLoads, 0);  // banners were just switched off

  // The mediation file is fetched from the same server; the settings file once.
  std::vector<std::string> settingsRequests;
  for (const auto& r : server.requests())
    if (r.find("settings.txt") != std::string::npos) settingsRequests.push_back(r);
  ASSERT_EQ(settingsRequests.size(), 1u);
  std::smatch match;
  const std::string target = settingsRequests[0];
  // The whole target must match, dots escaped, and the group picks out the digits after ?t= for
  // the comparison with the clock.
  ASSERT_TRUE(std::regex_match(target, match, std::regex(R"(/settings/android/rolvexae/1\.24\.0/settings\.txt\?t=(\d+))")))
      << target;
  const std::int64_t ticks = std::stoll(match[1]);
  EXPECT_GE(ticks, before);
  EXPECT_LE(ticks, after);
}

// Each answer has exactly one thing wrong with it, and none of its values may be stored.
TEST_F(OnlineSettingsTest, AnUnusableAnswerStoresNothingAndTheAdLoadingStillFollows) {
  const std::string json = R"({"RateGameNumGames": 9, "ShowMainMenuRateGame": 1, "DefaultBannerNetwork": "x"})";
  const std::string good = Encode(json);
  // Splits the good file at its first line feed, so that the cases can join its parts again with
  // one detail changed.
  const std::string cipherLine = good.substr(0, good.find('\n'));
  const std::string digest = good.substr(good.find('\n') + 1, 32);
  std::string upperDigest = digest;
  for (char& c : upperDigest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_NE(upperDigest, digest) << "the digest must hold a letter for this case to mean anything";
  // Valid JSON holding the wanted key, but nested far deeper than any settings file.
  const std::string deep = R"({"RateGameNumGames": 9, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  struct Case {
    const char* name;
    HttpTestServer::Response response;
  };
  // The 404 carries a perfectly good file, so the status alone must reject it. The oversized body
  // also begins with a good file and adds 1 MiB of line feeds; since text after the digest is
  // otherwise ignored, only the size can be the reason.
  const Case cases[] = {
      {"digest in upper case", {200, cipherLine + "\n" + upperDigest + "\n"}},
      {"JSON nested 100,000 deep", {200, Encode(deep)}},
      {"CRLF lines", {200, cipherLine + "\r\n" + digest + "\r\n"}},
      {"digest line ending in CR", {200, cipherLine + "\n" + digest + "\r\n"}},
      {"digest with another secret", {200, rolvex::EncodeServerFile(json, "0123456789")}},
      {"truncated Base64 line", {200, cipherLine.substr(0, cipherLine.size() - 3) + "\n" + digest + "\n"}},
      {"one line", {200, cipherLine}},
      {"not JSON", {200, Encode("RateGameNumGames=9")}},
      {"JSON but not an object", {200, Encode("[9]")}},
      {"404", {404, good}},
      {"body over the limit", {200, good + std::string(1024 * 1024, '\n'), false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Set(kSettingsPath, c.response);
    // Without this reset RunUntilFetchEnded would return at once on the count left by the previous
    // case.
    bannerLoads = interstitialLoads = 0;
    Boot("desktop");
    RunUntilFetchEnded();
    EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 5);
    EXPECT_EQ(prefs().GetInt("ShowMainMenuRateGame"), 0);
    EXPECT_FALSE(prefs().HasKey("DefaultBannerNetwork"));
    // Nothing was stored that switches banners off, so they load as well.
    EXPECT_EQ(bannerLoads, 1);
  }
}

TEST_F(OnlineSettingsTest, ARefusedConnectionKeepsTheStoredSettings) {
  rolvex::OverrideSettingsServerUrl("http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/settings");
  // A second start picks up the new address. The first one has run no frame yet, so the counters
  // are still at zero.
  Boot("desktop");
  RunUntilFetchEnded();
  EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 5);
  EXPECT_EQ(prefs().GetInt("UseAdmobBanner"), 1);  // the start-up default
  EXPECT_EQ(bannerLoads, 1);
}

TEST_F(OnlineSettingsTest, WithoutAServerAddressTheFetchFailsAtOnceWithoutARequest) {
  rolvex::OverrideSettingsServerUrl("");
  bannerLoads = interstitialLoads = 0;
  Boot("desktop");
  // A single frame is enough: the fetch ends inside it, and both loaders still run.
  Frames(1);
  EXPECT_EQ(interstitialLoads, 1);
  EXPECT_EQ(bannerLoads, 1);
  EXPECT_EQ(prefs().GetInt("RateGameNumGames"), 5);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(OnlineSettingsTest, AFileCheckedByTheSameSchemeCanBeFetchedByName) {
  // The third line shows that whatever follows the digest line is ignored.
  server.Set("/settings/android/rolvexae/1.24.0/mediation.txt", {200, Encode(R"({"InterstitialInterval": 3})") + "ignored\n"});
  auto request = rolvex::FetchServerFile("mediation.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->isDone() && std::chrono::steady_clock::now() < deadline) Frames(1);
  // The loop can also end by the deadline, so the result is read only once the request is known to
  // be done.
  ASSERT_TRUE(request->isDone());
  ASSERT_TRUE(request->result.ok) << request->result.error;
  EXPECT_EQ(request->result.json, R"({"InterstitialInterval": 3})");
  EXPECT_EQ(request->result.document["InterstitialInterval"], 3);
}

// Storing alone: the fixed key order, the integer conversion, and where a bad value stops it.
TEST_F(OnlineSettingsTest, StoringFollowsTheKeyOrderAndStopsAtAValueThatIsNotAnInteger) {
  struct Case {
    const char* json;
    // What Store returns: true when it got through all the keys, false when a value stopped it.
    bool complete;
    // Expected preferences afterwards. In this table 5, 0 and 1 mean that the starting value was
    // left alone.
    int rate, showRate, useBanner;
    const char* network;  // nullptr: not stored
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. Absent keys are
  // skipped. In the fourth case 8 is stored, "yes" stops the run, and the banner and network keys
  // after it stay untouched. 3000000000 is above the int maximum of 2147483647, so it stops at the
  // first key, while -2147483648 just fits and the null after it ends the run.
  const Case cases[] = {
      {R"({"RateGameNumGames": 2.5, "ShowMainMenuRateGame": 3.5, "UseAdmobBanner": -0.5})", true, 2, 4, 0, nullptr},
      {R"({"UseAdmobBanner": 0})", true, 5, 0, 0, nullptr},
      {R"({"DefaultBannerNetwork": "admob", "RateGameNumGames": 30})", true, 30, 0, 1, "admob"},
      {R"({"RateGameNumGames": 8, "ShowMainMenuRateGame": "yes", "UseAdmobBanner": 0,
          "DefaultBannerNetwork": "admob"})", false, 8, 0, 1, nullptr},
      {R"({"RateGameNumGames": 3000000000, "UseAdmobBanner": 0})", false, 5, 0, 1, nullptr},
      {R"({"RateGameNumGames": -2147483648, "UseAdmobBanner": null})", false, -2147483647 - 1, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Store changes the shared preferences, so each case begins from the same four known states,
    // the last being an absent key.
    prefs().SetInt("RateGameNumGames", 5);
    prefs().SetInt("ShowMainMenuRateGame", 0);
    prefs().SetInt("UseAdmobBanner", 1);
    prefs().DeleteKey("DefaultBannerNetwork");
    EXPECT_EQ(OnlineSettings::Store(nlohmann::json::parse(c.json)), c.complete);
    EXPECT_EQ(prefs().GetInt("RateGameNumGames"), c.rate);
    EXPECT_EQ(prefs().GetInt("ShowMainMenuRateGame"), c.showRate);
    EXPECT_EQ(prefs().GetInt("UseAdmobBanner"), c.useBanner);
    EXPECT_EQ(prefs().HasKey("DefaultBannerNetwork"), c.network != nullptr);
    if (c.network) EXPECT_EQ(prefs().GetString("DefaultBannerNetwork"), c.network);
  }
}

}  // namespace

/*
 * Runs the whole game on the Android profile against the sandbox ads SDK and checks what the
 * player gets when ads load, fail, play through or close early. The first test reads the settings
 * file alone; the others put settings and SDK in place, boot, and then move time on by running
 * frames. The checks are therefore placed between known moments of a load, a showing or a retry.
 * Outcomes are read from the SDK's history, the audio pause flag, the recorded plugin calls and
 * the ticket count.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "engine/audio.h"
#include "gameplay/score_manager.h"
#include "platform/sandbox/sandbox_ads_sdk.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::SandboxAdPresenter;
using platform::SandboxAdsConfig;
using platform::SandboxAdsSdk;
using rolvex::AdInterstitial;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(SandboxAdsConfig, ReadsTheFileAndFallsBackToFillingDefaults) {
  testing_support::TempDir dir;
  const SandboxAdsConfig missing = SandboxAdsConfig::Load(dir.path() / "ads-sandbox.json");
  EXPECT_EQ(missing.consent, platform::ConsentStatus::NotRequired);
  EXPECT_TRUE(missing.initializes);
  EXPECT_TRUE(missing.banner.fill && missing.interstitial.fill && missing.rewarded.fill);
  EXPECT_GT(missing.rewarded.latencySeconds, 0.0f);

  // Values the file leaves out keep their defaults, so the banner still fills, and a negative
  // latency is raised to zero: -1 reads back as 0.0.
  Write(dir.path() / "ads-sandbox.json",
        R"({"consent": "required", "initializes": false,
            "interstitial": {"fill": false, "latency": 2, "duration": 3},
            "rewarded": {"failFirst": 2, "latency": -1}})");
  const SandboxAdsConfig set = SandboxAdsConfig::Load(dir.path() / "ads-sandbox.json");
  EXPECT_EQ(set.consent, platform::ConsentStatus::Required);
  EXPECT_FALSE(set.initializes);
  EXPECT_FALSE(set.interstitial.fill);
  EXPECT_FLOAT_EQ(set.interstitial.latencySeconds, 2.0f);
  EXPECT_FLOAT_EQ(set.interstitial.durationSeconds, 3.0f);
  EXPECT_EQ(set.rewarded.failFirst, 2);
  EXPECT_FLOAT_EQ(set.rewarded.latencySeconds, 0.0f);
  EXPECT_TRUE(set.banner.fill);

  // Text that does not parse falls back to the same filling defaults as a missing file.
  Write(dir.path() / "ads-sandbox.json", "{ not json");
  EXPECT_TRUE(SandboxAdsConfig::Load(dir.path() / "ads-sandbox.json").interstitial.fill);
}

// The whole game on the Android profile with the sandbox serving its ads.
class SandboxAds : public testing_support::GameFixture {
 protected:
  // Left empty so that nothing starts before the test has chosen its settings; each test calls
  // BootSandbox itself.
  void SetUp() override {}
  // The order matters: the file must exist before the SDK is built from it, and the presenter and
  // SDK must be set before the game boots. An empty config writes no file, which leaves the
  // defaults in force.
  void BootSandbox(const std::string& config = "", std::shared_ptr<SandboxAdPresenter> presenter = nullptr) {
    if (!config.empty()) Write(dataDir() / "ads-sandbox.json", config);
    sandbox = SandboxAdsSdk::FromDataDirectory(dataDir());
    if (presenter) sandbox->SetPresenter(presenter);
    UseAdsSdk(sandbox);
    Boot("android");
    engine::AudioListener::SetPause(false);
  }
  // Counts 60 frames to the second and adds one, so a wait ends just past its mark: 0.5 gives 31
  // frames and 9 gives 541.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 1); }
  bool Logged(const std::string& line) const {
    for (const auto& l : sandbox->history())
      if (l == line) return true;
    return false;
  }
  // Searches from the newest call back, so an earlier alert cannot answer for a later one. Gives
  // an empty text when there was no alert.
  std::string LastAlertTitle() {
    for (auto it = plugin()->calls().rbegin(); it != plugin()->calls().rend(); ++it)
      if (it->method.rfind("_ShowAlert", 0) == 0) return it->args.at(0);
    return "";
  }
  void TearDown() override {
    GameFixture::TearDown();
    // The pause flag is static and outlives the fixture, so a test that ends during an ad would
    // leave it set for the next.
    engine::AudioListener::SetPause(false);
  }

  std::shared_ptr<SandboxAdsSdk> sandbox;
};

TEST_F(SandboxAds, ARewardedVideoPlaysItsLengthThenTheRewardAlertGrantsTheTickets) {
  BootSandbox(R"({"rewarded": {"latency": 1, "duration": 10}})");
  Seconds(0.5);
  EXPECT_EQ(rolvex::Admob::isInitialized(), std::optional<bool>(true));
  EXPECT_FALSE(rolvex::Admob::instance()->RewardedVideoIsLoaded()) << "still loading";
  Seconds(1);
  ASSERT_TRUE(rolvex::Admob::instance()->RewardedVideoIsLoaded());
  rolvex::ScoreManager::SetTickets(0);

  AdInterstitial::instance()->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
  EXPECT_TRUE(Logged("rewarded video shown (" + rolvex::Admob::REWARDED_ADUNIT() + ")"));
  EXPECT_TRUE(engine::AudioListener::pause());
  Seconds(9);
  EXPECT_TRUE(engine::AudioListener::pause()) << "the video is still playing";
  Seconds(1.5);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(LastAlertTitle(), "Congratulations!");
  // The tickets are counted only after the button press and one more frame, since the alert's
  // answer is what grants them.
  ASSERT_TRUE(plugin()->PressDialogButton());
  Frames(1);
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 20);
}

TEST_F(SandboxAds, WithoutFillThePlayerIsToldNoVideoIsAvailable) {
  BootSandbox(R"({"rewarded": {"fill": false}})");
  Seconds(2);
  EXPECT_TRUE(Logged("rewarded video failed to load (" + rolvex::Admob::REWARDED_ADUNIT() + ")"));
  AdInterstitial::instance()->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
  EXPECT_EQ(LastAlertTitle(), "No Video Available");
}

// Keeps each showing instead of playing it, so the test decides when its callbacks run.
class ClosingPresenter : public SandboxAdPresenter {
 public:
  std::vector<Showing> showings;
  void Present(Showing showing) override { showings.push_back(std::move(showing)); }
};

TEST_F(SandboxAds, APresenterThatClosesBeforeTheCountdownGrantsNothing) {
  auto presenter = std::make_shared<ClosingPresenter>();
  BootSandbox("", presenter);
  Seconds(2);
  rolvex::ScoreManager::SetTickets(0);
  AdInterstitial::instance()->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
  ASSERT_EQ(presenter->showings.size(), 1u);
  EXPECT_EQ(presenter->showings[0].kind, SandboxAdPresenter::Showing::Kind::Rewarded);
  EXPECT_FLOAT_EQ(presenter->showings[0].durationSeconds, 15.0f);
  presenter->showings[0].close();
  presenter->showings[0].earnReward();  // too late: the ad has closed
  Seconds(1);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_NE(LastAlertTitle(), "Congratulations!");
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 0);
}

TEST_F(SandboxAds, ForcedLoadFailuresAreRetriedUntilAnInterstitialFills) {
  // Two failed loads cost waits of 1 and 4 seconds, and three loads take 0.1 each, about 5.3
  // seconds in all. The checks fall at about 0.5 and 6 seconds after the request.
  BootSandbox(R"({"interstitial": {"failFirst": 2, "latency": 0.1}})");
  Seconds(1);
  rolvex::Admob::instance()->RequestInterstitial();
  Seconds(0.5);
  EXPECT_FALSE(rolvex::Admob::instance()->InterstitialIsLoaded());
  Seconds(1 + 4 + 0.5);  // the retries after 1 and 4 seconds
  EXPECT_TRUE(rolvex::Admob::instance()->InterstitialIsLoaded());
}

}  // namespace

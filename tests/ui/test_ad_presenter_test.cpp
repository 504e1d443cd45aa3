/*
 * Drives the test ad overlay at three levels: the presenter alone over a game button, a recording
 * presenter under the sandbox SDK, and the presenter inside the booted game. In the first, each
 * showing carries callbacks that append to one log, so the tests can check the order of reward,
 * close and any click that gets through. The recorder does the same for banner calls. The last
 * group writes a sandbox configuration, installs the SDK and only then boots, so the whole path
 * from ad request to tickets runs.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "app/test_ad_presenter.h"
#include "engine/audio.h"
#include "engine/time.h"
#include "engine/ui/controls.h"
#include "flow/scenes.h"
#include "gameplay/score_manager.h"
#include "support/game_fixture.h"
#include "support/ui_fixture.h"
#include "ui/presenters/presenter_registry.h"

namespace {

using Showing = platform::SandboxAdPresenter::Showing;

glm::vec2 Centre(const engine::Component* c) {
  const engine::Rect r = c->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The window's presenter on a real canvas over a game button, on a driven clock; what the ad reports
// is written into `log`.
class TestAdOverlay : public testing_support::UiFixture {
 protected:
  // The `presenter` member is constructed before this runs, so registration comes after its
  // constructor but before a test calls Present.
  void SetUp() override {
    UiFixture::SetUp();
    rolvex::RegisterPresenters();
    gameButton = Panel(R"(<Object name="Play" size="200 200"><Image/><Button/></Object>)")
                     ->GetComponent<engine::ui::Button>();
    gameButton->onClick.Add([this] { log.push_back("game button"); });
  }

  // Only a rewarded showing gets an earnReward callback; for an interstitial it stays unset.
  // `unit` is captured by value because the callbacks run long after this call has returned.
  Showing Ad(Showing::Kind kind, float seconds, const std::string& unit) {
    Showing showing;
    showing.kind = kind;
    showing.adUnit = unit;
    showing.durationSeconds = seconds;
    if (kind == Showing::Kind::Rewarded) showing.earnReward = [this, unit] { log.push_back("reward " + unit); };
    showing.close = [this, unit] { log.push_back("close " + unit); };
    return showing;
  }
  rolvex::TestAdViewPresenter* view() { return presenter.Screen()->view(); }
  std::string Countdown() { return view()->CountdownText->GetText(); }
  void ClickClose() { Click(Centre(view()->CloseButton.get())); }
  // Turns a time span into whole frames, rounding down: 1.25 s at 0.25 s a frame is five frames,
  // and a span shorter than `dt` runs none.
  void Seconds(float seconds, float dt = 0.25f) { Frames(static_cast<int>(seconds / dt), dt); }

  app::TestAdPresenter presenter{"UiTest"};
  engine::ui::Button* gameButton = nullptr;
  std::vector<std::string> log;
};

TEST_F(TestAdOverlay, ARewardedVideoCountsDownOnRealTimeReportsTheRewardThenOffersTheClose) {
  engine::Time::SetTimeScale(0.0f);  // the game behind it is frozen
  presenter.Present(Ad(Showing::Kind::Rewarded, 5.0f, "unit-r"));
  EXPECT_TRUE(view()->IsVisible());
  EXPECT_EQ(view()->KindText->GetText(), "Rewarded video");
  EXPECT_EQ(view()->UnitText->GetText(), "unit-r");
  EXPECT_EQ(Countdown(), "Reward in 5");
  EXPECT_FALSE(view()->CloseButton->IsVisible());

  // Four frames of 0.25 s take one second off the countdown although the time scale is zero.
  Seconds(1.0f);
  EXPECT_EQ(Countdown(), "Reward in 4");
  ClickClose();  // the hidden button takes no click, and the ad takes it from the game
  Seconds(3.0f);
  EXPECT_EQ(Countdown(), "Reward in 1");
  // Four of the five seconds have passed, so the ad must still block the button; a click that got
  // through would be in the log.
  Click(Centre(gameButton));
  EXPECT_TRUE(log.empty()) << log.front();

  // The fifth second ends the countdown, and the reward is reported before the player has closed
  // anything.
  Seconds(1.0f);
  EXPECT_EQ(log, std::vector<std::string>{"reward unit-r"});
  EXPECT_TRUE(view()->CloseButton->IsVisible());
  Seconds(10.0f);
  EXPECT_EQ(log.size(), 1u) << "the reward is reported once and the ad waits for the player";

  ClickClose();
  EXPECT_EQ(log, (std::vector<std::string>{"reward unit-r", "close unit-r"}));
  EXPECT_FALSE(view()->IsVisible());
  Click(Centre(gameButton));
  EXPECT_EQ(log.back(), "game button") << "a closed ad lets input through";
}

TEST_F(TestAdOverlay, AnInterstitialClosesAtOnceAndALaterAdWaitsItsTurn) {
  presenter.Present(Ad(Showing::Kind::Interstitial, 5.0f, "unit-i"));
  // Presented while the interstitial is still up, so this one has to wait; the checks below still
  // see the first ad.
  presenter.Present(Ad(Showing::Kind::Rewarded, 1.0f, "unit-r"));
  EXPECT_EQ(view()->KindText->GetText(), "Interstitial");
  EXPECT_TRUE(view()->CloseButton->IsVisible());
  // The interstitial was given five seconds too, yet it shows no countdown and can be closed from
  // the start.
  EXPECT_EQ(Countdown(), "");
  Click(Centre(gameButton));
  EXPECT_TRUE(log.empty());

  ClickClose();
  EXPECT_EQ(log, std::vector<std::string>{"close unit-i"});
  // Closing the first ad brings up the waiting one without another Present call, and its countdown
  // starts from the full duration.
  EXPECT_TRUE(view()->IsVisible());
  EXPECT_EQ(view()->UnitText->GetText(), "unit-r");
  EXPECT_EQ(Countdown(), "Reward in 1");
  Seconds(1.25f);
  ClickClose();
  EXPECT_EQ(log, (std::vector<std::string>{"close unit-i", "reward unit-r", "close unit-r"}));
}

TEST_F(TestAdOverlay, TheBannerIsAThinStripThatTakesNoInputBeyondItself) {
  presenter.SetBannerVisible("unit-b", true);
  ASSERT_TRUE(view()->IsBannerVisible());
  EXPECT_EQ(view()->BannerText->GetText(), "Test banner");
  const engine::Rect strip = view()->BannerImage->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(strip.width, 640.0f, 0.5f);
  EXPECT_LT(strip.height, 150.0f);
  // Screen y grows upward here, so the strip's top edge is y + height.
  EXPECT_NEAR(strip.y + strip.height, 960.0f, 0.5f) << "at the top";
  // IsVisible speaks for the full ad and IsBannerVisible for the strip; a banner must not switch
  // on the part that blocks input.
  EXPECT_FALSE(view()->IsVisible());
  Click(Centre(gameButton));
  EXPECT_EQ(log, std::vector<std::string>{"game button"});

  presenter.SetBannerVisible("unit-b", false);
  EXPECT_FALSE(view()->IsBannerVisible());
}

class BannerRecorder : public platform::SandboxAdPresenter {
 public:
  std::vector<std::string> calls;
  // Drops the showing, so neither of its callbacks runs; the test using this class only deals with
  // banners.
  void Present(Showing) override {}
  void SetBannerVisible(const std::string& unit, bool visible) override {
    calls.push_back(unit + (visible ? " on screen" : " off screen"));
  }
};

// Without a running engine the sandbox answers at once.
TEST(SandboxBannerInTheWindow, OnlyALoadedBannerIsDrawnAndItShowsAsSoonAsItLoads) {
  auto recorder = std::make_shared<BannerRecorder>();
  auto sdk = std::make_shared<platform::SandboxAdsSdk>(platform::SandboxAdsConfig{}, recorder);
  auto banner = sdk->CreateBannerView("unit-b", platform::AdSize{320}, platform::AdPosition::Top);
  banner->Hide();
  banner->Show();
  EXPECT_TRUE(recorder->calls.empty()) << "nothing is on screen before the first load";
  banner->Load();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"unit-b on screen"});
  banner->Hide();
  // Hide has already reported the banner off screen, so Destroy must not add a second call.
  banner->Destroy();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"unit-b on screen", "unit-b off screen"}));

  auto hidden = sdk->CreateBannerView("unit-h", platform::AdSize{320}, platform::AdPosition::Top);
  hidden->Hide();
  hidden->Load();
  EXPECT_EQ(recorder->calls.size(), 2u) << "a banner hidden before it loaded stays off screen";
}

// The presenter under the real game on the Android profile: the free-tickets video through the sandbox.
class TestAdsInTheGame : public testing_support::GameFixture {
 protected:
  // Leaves out the base set-up, since the test has to write its configuration and install the SDK
  // before it calls Boot.
  void SetUp() override {}
  void TearDown() override {
    GameFixture::TearDown();
    // The pause flag is static, so a test that stops while an ad is up would otherwise leave it
    // set for later tests.
    engine::AudioListener::SetPause(false);
  }
  // Counts 60 frames to the second plus one spare, so 1.5 s runs 91 frames and rounding down never
  // cuts the wait short.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 1); }
  engine::InputState& input() { return engine().Service<engine::InputState>(); }
  // Press and release fall in separate frames, so the UI sees the button down before it sees it
  // up.
  void Click(glm::vec2 at) {
    input().MouseMove(at);
    input().MouseButtonEvent(0, true);
    Frames(1);
    input().MouseButtonEvent(0, false);
    Frames(1);
  }
};

TEST_F(TestAdsInTheGame, TheFreeTicketsVideoPaysOnlyAfterItsCountdownAndTheClose) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // FromDataDirectory is called.
  std::ofstream(dataDir() / "ads-sandbox.json")
      << R"({"rewarded": {"latency": 0.2, "duration": 3}, "banner": {"latency": 0.2}})";
  auto presenter = std::make_shared<app::TestAdPresenter>(rolvex::kStartScene);
  auto sandbox = platform::SandboxAdsSdk::FromDataDirectory(dataDir());
  sandbox->SetPresenter(presenter);
  UseAdsSdk(sandbox);
  Boot("android");
  // Long enough for the 0.2 s load latency of both the banner and the video.
  Seconds(1.5);
  ASSERT_TRUE(rolvex::Admob::instance()->RewardedVideoIsLoaded());
  EXPECT_TRUE(presenter->Screen()->view()->IsBannerVisible()) << "a loaded banner shows in the window";
  // Starting from zero makes the final count of 20 the reward alone.
  rolvex::ScoreManager::SetTickets(0);

  rolvex::AdInterstitial::instance()->ShowAd(rolvex::AdInterstitial::LOCATION::FreeTicketsVideo);
  app::TestAdScreen* screen = presenter->Screen();
  ASSERT_TRUE(screen->isShowingAd());
  EXPECT_TRUE(engine::AudioListener::pause());
  // Well past the three-second video: the countdown's end alone must neither close the ad nor
  // bring the sound back.
  Seconds(10);
  EXPECT_TRUE(screen->isShowingAd()) << "the player closes it";
  EXPECT_TRUE(engine::AudioListener::pause());

  Click(Centre(screen->view()->CloseButton.get()));
  EXPECT_FALSE(screen->isShowingAd());
  Seconds(0.5);
  EXPECT_FALSE(engine::AudioListener::pause());
  // The tickets are checked only after the alert's button has been pressed and a frame has run.
  ASSERT_TRUE(plugin()->PressDialogButton()) << "the reward alert";
  Frames(1);
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 20);
}

}  // namespace

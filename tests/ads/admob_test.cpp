/*
 * Drives the Admob adapter against a fake ads SDK that records calls and answers only when a test
 * tells it to. The first tests cover start-up and consent, where the rule is that the SDK is
 * initialised once, whichever path asks first. The later ones begin with initialisation finished
 * and follow the banner, interstitial and rewarded video through loading, showing, closing and
 * failing. Waits are measured in game time by stepping frames, so no test sleeps.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/admob.h"
#include "engine/audio.h"
#include "engine/time.h"
#include "support/ads_fixture.h"

namespace {

using platform::ConsentStatus;
using rolvex::Admob;
using testing_support::FakeAdsSdk;

using AdmobStart = testing_support::AdsFixture;

TEST_F(AdmobStart, ConfiguresTheSdkAndInitialisesOnceThoughBothPathsAskForIt) {
  EXPECT_EQ(sdk->testDeviceIds, (std::vector<std::string>{"SIMULATOR"}));
  EXPECT_EQ(sdk->Count("SetEventsOnMainThread"), 1);
  EXPECT_EQ(sdk->Count("SetPauseAppOnBackground"), 0) << "only iOS pauses the app behind an ad";
  EXPECT_FALSE(sdk->underAgeTag);
  // Consent was not required, so start-up initialised at once; gathering consent asks again.
  EXPECT_EQ(sdk->Count("Initialize"), 1);
  // Three values are in play: false while the answer is awaited, true after success, and empty
  // after a missing report, as a later test shows.
  EXPECT_EQ(Admob::isInitialized(), std::optional<bool>(false));
  sdk->AnswerConsentUpdate();
  EXPECT_EQ(sdk->Count("Initialize"), 1);
  sdk->AnswerInitialization(true);
  EXPECT_EQ(Admob::isInitialized(), std::optional<bool>(true));

  Admob::Create();  // a second adapter shares the state
  // Gives the second adapter frames in which it would start the SDK again if it did not see the
  // shared state.
  Frames(2);
  EXPECT_EQ(sdk->Count("Initialize"), 1);
}

TEST_F(AdmobStart, OnTheIPhoneTheAppPausesBehindAnAd) {
  // The platform is fixed at boot, so the test boots again rather than changing a setting.
  BootWithAds("iphone");
  EXPECT_EQ(sdk->Count("SetPauseAppOnBackground"), 1);
}

TEST_F(AdmobStart, AMissingInitialisationReportLetsALaterCallTryAgain) {
  sdk->AnswerConsentUpdate();
  sdk->AnswerInitialization(false);
  EXPECT_EQ(Admob::isInitialized(), std::nullopt);
  // No ad may be requested before the SDK has reported success.
  EXPECT_TRUE(sdk->banners.empty());
  EXPECT_TRUE(sdk->rewardedRequestTimes.empty());
  // The empty state lets this call through, where a pending or finished initialisation would
  // swallow it.
  admob().InitializeSDK();
  EXPECT_EQ(sdk->Count("Initialize"), 2);
}

TEST_F(AdmobStart, InitialisationRequestsTheBannerAndARewardedVideoButNoInterstitial) {
  FinishInitialisation();
  ASSERT_EQ(sdk->banners.size(), 1u);
  EXPECT_EQ(sdk->banner()->adUnit, Admob::BANNER_ADUNIT());
  EXPECT_EQ(sdk->banner()->loads, 1);
  ASSERT_EQ(sdk->rewardedLoads.size(), 1u);
  EXPECT_EQ(sdk->rewardedLoads[0].adUnit, Admob::REWARDED_ADUNIT());
  EXPECT_TRUE(sdk->interstitialRequestTimes.empty());
}

TEST_F(AdmobStart, WithBannersSwitchedOffNoBannerIsRequested) {
  // Set after boot but before initialisation ends, so this also shows that the switch is not
  // settled at boot.
  prefs().SetInt("UseAdmobBanner", 0);
  FinishInitialisation();
  EXPECT_TRUE(sdk->banners.empty());
  EXPECT_EQ(sdk->rewardedLoads.size(), 1u);
}

// One consent scenario: the status the SDK holds at boot, the errors it answers with (empty for
// success), and what is expected: whether the form appears and what canShowATT() ends as.
struct ConsentCase {
  const char* name;
  ConsentStatus status;
  platform::AdError updateError;
  platform::AdError formError;
  bool formShown;
  bool canShowATT;
};
// Lets GoogleTest print a failing case by name instead of as raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class AdmobConsent : public testing_support::AdsFixture, public ::testing::WithParamInterface<ConsentCase> {
 protected:
  void SetUp() override {
    // The status has to be in place before boot, because start-up already decides by it whether to
    // initialise.
    BootWithAds("android", [](FakeAdsSdk& s) { s.consent = GetParam().status; });
  }
};

TEST_P(AdmobConsent, InitialisationFollowsGatheringWithOrWithoutAnError) {
  const ConsentCase& c = GetParam();
  // Only these two statuses let start-up go ahead without waiting for the consent answer.
  const bool initialisedAtStart = c.status == ConsentStatus::Obtained || c.status == ConsentStatus::NotRequired;
  EXPECT_EQ(sdk->Count("Initialize"), initialisedAtStart ? 1 : 0);
  sdk->AnswerConsentUpdate(c.updateError);
  EXPECT_EQ(sdk->Count("LoadAndShowConsentFormIfRequired"), c.formShown ? 1 : 0);
  if (c.formShown) {
    EXPECT_EQ(sdk->Count("Initialize"), initialisedAtStart ? 1 : 0) << "waits for the form";
    sdk->AnswerConsentForm(c.formError);
  }
  // Still one in total: cases that began at boot must not start again, and the others must have
  // started by now, even after an error.
  EXPECT_EQ(sdk->Count("Initialize"), 1);
  EXPECT_EQ(admob().canShowATT(), c.canShowATT);
}

// RequiredAndGiven, traced: no initialisation at boot, none after the update because the form is
// up, one after the form is answered, and canShowATT() is false. UpdateFails skips the form and
// initialises straight after the error. In this table canShowATT() is false only where a form was
// shown and completed without an error.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AdmobConsent,
    ::testing::Values(ConsentCase{"NotRequired", ConsentStatus::NotRequired, {}, {}, false, true},
                      ConsentCase{"AlreadyObtained", ConsentStatus::Obtained, {}, {}, false, true},
                      ConsentCase{"RequiredAndGiven", ConsentStatus::Required, {}, {}, true, false},
                      ConsentCase{"NotYetDetermined", ConsentStatus::Unknown, {}, {}, true, false},
                      ConsentCase{"UpdateFails", ConsentStatus::Required, "offline", {}, false, true},
                      ConsentCase{"FormFails", ConsentStatus::Required, {}, "form error", true, true}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

class AdmobAds : public testing_support::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    FinishInitialisation();
    // Drops the switches made during initialisation, so tests compare only what they cause
    // themselves.
    house->bannerSwitches.clear();
  }

  // Game seconds from now until the next interstitial request, or -1 when none comes within `limit`.
  double SecondsUntilInterstitialRequest(double limit = 60) {
    // Game time must be running when this is called: at a time scale of 0 the loop would never
    // reach `limit`.
    const double start = engine::Time::time();
    const std::size_t before = sdk->interstitialRequestTimes.size();
    while (engine::Time::time() - start < limit) {
      Frames(1);
      // Uses the time the fake recorded for the request, not the time at which the loop noticed
      // it.
      if (sdk->interstitialRequestTimes.size() > before) return sdk->interstitialRequestTimes.back() - start;
    }
    return -1;
  }
};

TEST_F(AdmobAds, TheBannerSwitchesTheHouseBannersAndPausesAudioWhileItsContentIsOpen) {
  auto banner = sdk->banner();
  banner->OnLoadFailed.Invoke("no fill");
  banner->OnLoaded.Invoke();
  // True turns the house banners on after the failed load; false turns them off once a real banner
  // is there.
  EXPECT_EQ(house->bannerSwitches, (std::vector<bool>{true, false}));
  banner->OnFullScreenOpened.Invoke();
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_TRUE(audio().paused());
  banner->OnFullScreenClosed.Invoke();
  EXPECT_FALSE(engine::AudioListener::pause());

  admob().RequestBanner();  // a new view replaces the old one, whose events no longer count
  EXPECT_TRUE(banner->destroyed);
  banner->OnLoadFailed.Invoke("late");
  // Still the two entries from above: the late failure of the replaced view added none.
  EXPECT_EQ(house->bannerSwitches.size(), 2u);
}

TEST_F(AdmobAds, FailedInterstitialLoadsAreRetriedAfterTheSquaresOfTheirCount) {
  admob().RequestInterstitial();
  std::vector<double> waits;
  for (int failure = 1; failure <= 6; ++failure) {
    ASSERT_TRUE(sdk->AnswerInterstitial(false));
    // Frames advance in steps, so a wait ends slightly past the whole second; rounding removes
    // that.
    waits.push_back(std::round(SecondsUntilInterstitialRequest()));
  }
  // Failure n is followed by a wait of n squared seconds, so the third waits 9. The sixth gets no
  // retry within the helper's 60 seconds, hence -1.
  EXPECT_EQ(waits, (std::vector<double>{1, 4, 9, 16, 25, -1}));
  // After five retries only a request starts a load again.
  admob().RequestInterstitial();
  // The list holds loads not yet answered, so one entry means the new request went out.
  EXPECT_EQ(sdk->interstitialLoads.size(), 1u);
}

TEST_F(AdmobAds, RetriesWaitGameTimeAndStandStillWhileTheGameIsFrozen) {
  admob().RequestInterstitial();
  sdk->AnswerInterstitial(false);
  engine::Time::SetTimeScale(0.0f);
  Frames(180);
  // The one-second wait is still whole after these frames, which is why the measurement below
  // gives 1 once time runs again.
  EXPECT_TRUE(sdk->interstitialLoads.empty());
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(std::round(SecondsUntilInterstitialRequest()), 1);
}

TEST_F(AdmobAds, AClosedInterstitialReloadsAndItsNextRetriesStartAtFourSeconds) {
  sdk->banner()->OnLoaded.Invoke();
  admob().RequestInterstitial();
  sdk->AnswerInterstitial(true);
  ASSERT_TRUE(admob().InterstitialIsLoaded());
  admob().RequestInterstitial();  // already held: no new load
  EXPECT_TRUE(sdk->interstitialLoads.empty());

  admob().InterstitialShowAd();
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(sdk->banner()->visible);
  sdk->interstitial()->Close();
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_TRUE(sdk->banner()->visible);
  // One false each for the loaded banner, the opened ad and the closed ad; the house banners stay
  // off because a real banner is loaded.
  EXPECT_EQ(house->bannerSwitches, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(sdk->interstitial()->destroyed);
  ASSERT_EQ(sdk->interstitialLoads.size(), 1u) << "a closed ad loads the next one at once";

  std::vector<double> waits;
  for (int failure = 1; failure <= 5; ++failure) {
    ASSERT_TRUE(sdk->AnswerInterstitial(false));
    waits.push_back(std::round(SecondsUntilInterstitialRequest()));
  }
  // The automatic reload counts as the first try, so its first failure already waits 2 squared
  // seconds, and one retry fewer is left than after a plain request: four waits instead of five.
  EXPECT_EQ(waits, (std::vector<double>{4, 9, 16, 25, -1}));
}

TEST_F(AdmobAds, AnAdThatFailsToShowLoadsAgain) {
  admob().RequestInterstitial();
  sdk->AnswerInterstitial(true);
  sdk->interstitial()->FailToShow();
  // A failed showing uses up the ad, so a replacement is requested and nothing is held until it
  // arrives.
  EXPECT_EQ(sdk->interstitialLoads.size(), 1u);
  EXPECT_FALSE(admob().InterstitialIsLoaded());
}

TEST_F(AdmobAds, TheRewardCallbackRunsOnceAfterTheVideoClosesAndOnlyWhenEarned) {
  sdk->AnswerRewarded(true);
  sdk->banner()->OnLoaded.Invoke();
  // Removes the switch caused by the loaded banner, leaving only those of the video.
  house->bannerSwitches.clear();
  int rewards = 0;
  ASSERT_TRUE(admob().RewardedVideoIsLoaded());
  admob().RewardedVideoShowAd([&] { ++rewards; });
  auto video = sdk->rewarded();
  video->EarnReward();
  // Earning alone pays nothing; the callback is held back until the video closes.
  EXPECT_EQ(rewards, 0);
  video->Close();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(house->bannerSwitches, (std::vector<bool>{false, false})) << "opened, then closed over a loaded banner";
  EXPECT_EQ(sdk->rewardedLoads.size(), 1u);

  // Answers the load that closing the first video started, so no explicit request is needed.
  sdk->AnswerRewarded(true);
  admob().RewardedVideoShowAd([&] { ++rewards; });
  sdk->rewarded()->Close();  // closed early
  // Unchanged, because the second video closed without EarnReward; the first video's reward does
  // not carry over.
  EXPECT_EQ(rewards, 1);
}

}  // namespace

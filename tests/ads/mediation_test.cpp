/*
 * Checks which ad the player ends up with when a placement is requested, given a mediation table,
 * an interval and the ads that are loaded. The walk suite loads a table from each case, sends its
 * requests one after another through ShowAd and names what appeared by comparing show counters
 * before and after. The single tests cover the reward sequence, the desktop, the choice between
 * built-in and stored tables, and the start-up defaults. Changes to the table's sources are
 * followed by SetMasterMediation before a placement is requested.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "ads/admob.h"
#include "gameplay/score_manager.h"
#include "persistence/save_load_manager.h"
#include "support/ads_fixture.h"

namespace {

using rolvex::AdInterstitial;
using LOCATION = AdInterstitial::LOCATION;
using NETWORK = AdInterstitial::NETWORK;

// One network at one placement. Tier 1 is tried before tier 2 and priority orders the networks
// within a tier; a zero in either field disables the entry.
struct Entry {
  LOCATION location;
  NETWORK network;
  int tier;
  int priority;
};

// One scenario: requests and shown run in parallel and must have the same length. The requests
// share one mediation object, so the cursor and the interval count carry over from one to the
// next.
struct WalkCase {
  const char* name;
  std::vector<Entry> table;
  // Paces the GameOver placement only: 2 lets every second request through, 0 none and -1 all of
  // them.
  int interval;
  bool interstitialLoaded;  // an AdMob interstitial is ready at every request
  bool rewardedLoaded;
  bool houseLoaded;
  std::vector<LOCATION> requests;
  std::vector<std::string> shown;  // per request: ADMOB, REWARDED, HOUSE, ALERT or "-"
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used instead of TestWithParam because AdsFixture already brings in
// ::testing::Test, and a second copy of that base would be ambiguous.
class MediationWalk : public testing_support::AdsFixture, public ::testing::WithParamInterface<WalkCase> {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    const WalkCase& c = GetParam();
    // The fill switches are set before initialisation finishes, since the rewarded cases expect a
    // video to be ready without asking for one here; only the interstitial is requested
    // explicitly.
    sdk->autoFillInterstitials = c.interstitialLoaded;
    sdk->autoFillRewarded = c.rewardedLoaded;
    FinishInitialisation();
    if (c.interstitialLoaded) admob().RequestInterstitial();
    house->loaded = c.houseLoaded;

    AdInterstitial& ads = mediation();
    ads.useLocal = true;
    ads.gameOverInterval = c.interval;
    // Without this the built-in records would stay beside those of the case and could serve
    // requests the case expects to fail.
    ads.localMediations.clear();
    // Each entry becomes a record of its own, so a placement with two networks arrives as two
    // records for the same location, which the rebuild has to merge.
    for (const Entry& e : c.table) {
      AdInterstitial::Mediation record;
      record.location = e.location;
      record.networks.push_back({e.network, e.tier, e.priority});
      ads.localMediations.push_back(record);
    }
    ads.SetMasterMediation();
  }

  // Requests the placement and names what the player saw; full-screen ads are closed again.
  std::string Request(LOCATION location) {
    // The counters are read first because earlier requests of the same case have already raised
    // them; only an increase tells what this request did.
    const std::size_t interstitials = Shows(sdk->interstitials);
    const std::size_t rewardeds = Shows(sdk->rewardeds);
    const int houseShown = house->interstitialsShown;
    const int alerts = Alerts("No Video Available");
    mediation().ShowAd(location);
    std::string seen = "-";
    if (Shows(sdk->interstitials) > interstitials) {
      seen = "ADMOB";
      // Closing ends the showing so that the next request does not meet an ad still on screen. The
      // house double only counts its showings and is not closed.
      sdk->interstitial()->Close();
    } else if (Shows(sdk->rewardeds) > rewardeds) {
      seen = "REWARDED";
      sdk->rewarded()->Close();
    } else if (house->interstitialsShown > houseShown) {
      seen = "HOUSE";
    } else if (Alerts("No Video Available") > alerts) {
      seen = "ALERT";
    }
    return seen;
  }

  // Sums over the whole list, not just the latest ad, because a later load can add another object
  // while the earlier showings still have to count.
  template <class Ads>
  static std::size_t Shows(const Ads& ads) {
    std::size_t n = 0;
    for (const auto& ad : ads) n += ad->shows;
    return n;
  }
};

TEST_P(MediationWalk, ShowsWhatTheTableAndTheLoadedAdsAllow) {
  const WalkCase& c = GetParam();
  std::vector<std::string> seen;
  for (LOCATION location : c.requests) seen.push_back(Request(location));
  EXPECT_EQ(seen, c.shown);
}

const LOCATION S = LOCATION::StartUp, G = LOCATION::GameOver, F = LOCATION::FreeTicketsVideo;

// With two tier 1 networks the cursor moves on after each showing and wraps, giving ADMOB, HOUSE,
// ADMOB, HOUSE. If the second network is on tier 2, the cursor reaches it after the first showing
// and goes back to the top, so ADMOB serves each time. An interval of 3 shows on requests 3 and 6.
// The house ad also stands in for unconfigured StartUp and GameOver placements, but
// FreeTicketsVideo ends in the alert instead. With interval 0 not even the loaded house ad
// appears.
INSTANTIATE_TEST_SUITE_P(
    Placements, MediationWalk,
    ::testing::Values(
        WalkCase{"Unconfigured", {}, 1, true, true, true, {S, G, F}, {"HOUSE", "HOUSE", "ALERT"}},
        WalkCase{"UnconfiguredBeforeTheHousePanelLoaded", {}, 1, true, true, false, {S, G, F}, {"-", "-", "ALERT"}},
        WalkCase{"TwoTierOneNetworksTakeTurns",
                 {{G, NETWORK::ADMOB, 1, 1}, {G, NETWORK::TALVOR, 1, 2}},
                 1, true, false, true, {G, G, G, G}, {"ADMOB", "HOUSE", "ADMOB", "HOUSE"}},
        WalkCase{"IntervalTwo", {{G, NETWORK::ADMOB, 1, 1}}, 2, true, false, false, {G, G, G, G},
                 {"-", "ADMOB", "-", "ADMOB"}},
        WalkCase{"IntervalThree", {{G, NETWORK::ADMOB, 1, 1}}, 3, true, false, false, {G, G, G, G, G, G},
                 {"-", "-", "ADMOB", "-", "-", "ADMOB"}},
        WalkCase{"IntervalZeroSwitchesThePlacementOff", {{G, NETWORK::ADMOB, 1, 1}}, 0, true, false, true, {G, G, G},
                 {"-", "-", "-"}},
        WalkCase{"IntervalMinusOneLetsEveryRequestThrough", {{G, NETWORK::ADMOB, 1, 1}}, -1, true, false, false, {G, G},
                 {"ADMOB", "ADMOB"}},
        WalkCase{"IntervalPacesOnlyTheGameOverPlacement", {{S, NETWORK::ADMOB, 1, 1}}, 2, true, false, false, {S, S},
                 {"ADMOB", "ADMOB"}},
        WalkCase{"RewardedVideoNotLoaded", {{F, NETWORK::ADMOB_VIDEO_REWARDED, 1, 1}}, 1, false, false, true, {F},
                 {"ALERT"}},
        WalkCase{"RewardedVideoLoaded", {{F, NETWORK::ADMOB_VIDEO_REWARDED, 1, 1}}, 1, false, true, true, {F, F},
                 {"REWARDED", "REWARDED"}},
        WalkCase{"WalkGoesOnToTheNextNetwork",
                 {{F, NETWORK::ADMOB_VIDEO_REWARDED, 1, 1}, {F, NETWORK::ADMOB, 1, 2}},
                 1, true, false, true, {F}, {"ADMOB"}},
        WalkCase{"CursorOnTierTwoStartsAgainFromTheTop",
                 {{G, NETWORK::ADMOB, 1, 1}, {G, NETWORK::TALVOR, 2, 1}},
                 1, true, false, true, {G, G, G}, {"ADMOB", "ADMOB", "ADMOB"}},
        WalkCase{"TierTwoServesWhenTierOneCannot",
                 {{G, NETWORK::ADMOB, 1, 1}, {G, NETWORK::TALVOR, 2, 1}},
                 1, false, false, true, {G, G}, {"HOUSE", "HOUSE"}},
        WalkCase{"ZeroTierOrPriorityIsDisabled",
                 {{G, NETWORK::ADMOB, 0, 1}, {S, NETWORK::ADMOB, 1, 0}},
                 1, true, false, false, {G, S}, {"-", "-"}},
        WalkCase{"AppOpenNeverShows", {{F, NETWORK::ADMOB_APP_OPEN, 1, 1}}, 1, true, true, true, {F}, {"ALERT"}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

using Mediation = testing_support::AdsFixture;

TEST_F(Mediation, ARewardedVideoThatIsNotLoadedStartsALoad) {
  FinishInitialisation();
  // Taken after initialisation, so loads started by that are not mistaken for the one ShowAd
  // starts.
  const std::size_t before = sdk->rewardedRequestTimes.size();
  mediation().ShowAd(LOCATION::FreeTicketsVideo);  // the built-in table serves it with the rewarded video
  EXPECT_EQ(sdk->rewardedRequestTimes.size(), before + 1);
  EXPECT_EQ(Alerts("No Video Available"), 1);
  const auto& last = plugin()->calls().back();
  EXPECT_EQ(last.args, (std::vector<std::string>{"No Video Available",
                                                 "No Video is available at this time.  Please try again later."}));
}

TEST_F(Mediation, AWatchedVideoLeadsThroughTheRewardAlertToTheTickets) {
  sdk->autoFillRewarded = true;
  FinishInitialisation();
  rolvex::ScoreManager::SetTickets(5);
  mediation().ShowAd(LOCATION::FreeTicketsVideo);
  ASSERT_NE(sdk->rewarded(), nullptr);
  // Kept in a local because closing the video starts the next load, after which the SDK double may
  // hand out a different one.
  auto video = sdk->rewarded();
  ASSERT_EQ(video->shows, 1);
  EXPECT_TRUE(engine::AudioListener::pause());
  video->EarnReward();
  EXPECT_EQ(Alerts("Congratulations!"), 0) << "the reward alert waits until the video has closed";
  video->Close();
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(Alerts("Congratulations!"), 1);
  // The tickets are granted through the dialog's button, not by the video itself; the frame after
  // it lets the answer arrive. 5 tickets and the default reward of 20 make 25, in the live count
  // and in the save data.
  ASSERT_TRUE(plugin()->PressDialogButton());
  Frames(1);
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 25);
  EXPECT_EQ(rolvex::SaveLoadManager::instance().gameData().stats.tickets, 25);
}

TEST_F(Mediation, AVideoClosedBeforeTheRewardGrantsNothing) {
  sdk->autoFillRewarded = true;
  FinishInitialisation();
  rolvex::ScoreManager::SetTickets(5);
  mediation().ShowAd(LOCATION::FreeTicketsVideo);
  // Read after the showing, so the difference of one below belongs to the close alone.
  const std::size_t loads = sdk->rewardedRequestTimes.size();
  sdk->rewarded()->Close();
  EXPECT_EQ(Alerts("Congratulations!"), 0);
  EXPECT_EQ(rolvex::ScoreManager::GetTickets(), 5);
  EXPECT_EQ(sdk->rewardedRequestTimes.size(), loads + 1) << "a closed video loads the next one";
}

TEST_F(Mediation, OffThePhonesNoNetworkIsTriedButTheHouseFallbackRuns) {
  BootWithAds("desktop");
  FinishInitialisation();
  // The start-up placement may already have asked for a house ad.
  const int before = house->interstitialsShown;
  mediation().ShowAd(LOCATION::GameOver);
  mediation().ShowAd(LOCATION::FreeTicketsVideo);
  EXPECT_TRUE(sdk->interstitialRequestTimes.empty());
  EXPECT_TRUE(sdk->rewardedRequestTimes.empty());
  // Two requests but one house ad: GameOver falls back to the house, while FreeTicketsVideo does
  // not.
  EXPECT_EQ(house->interstitialsShown, before + 1);
  EXPECT_EQ(sdk->Count("Initialize"), 1);
}

TEST_F(Mediation, TheStoredTableIsUsedOnlyWhenTheBuiltInOneIsOff) {
  prefs().SetInt("ADMOB-GameOver-Tier", 1);
  prefs().SetInt("ADMOB-GameOver-Priority", 1);
  prefs().SetInt("TALVOR-GameOver-Tier", 1);  // without its priority key the entry stays unconfigured
  AdInterstitial& ads = mediation();
  // Both records name GameOver and TALVOR, with tiers 1 and 3; the lookup below returns 3, so the
  // later record replaces the earlier entry. A placement without a record reports tier -1.
  ads.localMediations = {{"built-in", LOCATION::GameOver, {{NETWORK::TALVOR, 1, 1}}, 0},
                         {"later record wins", LOCATION::GameOver, {{NETWORK::ADMOB_APP_OPEN, 1, 1}, {NETWORK::TALVOR, 3, 4}}, 0}};
  ads.useLocal = true;
  ads.SetMasterMediation();
  EXPECT_FALSE(ads.IsUsingNetwork(NETWORK::ADMOB, LOCATION::GameOver));
  EXPECT_TRUE(ads.IsUsingNetwork(NETWORK::TALVOR, LOCATION::GameOver));
  EXPECT_EQ(ads.GetLocalMediationInfo(LOCATION::GameOver, NETWORK::TALVOR).tier, 3);
  EXPECT_EQ(ads.GetLocalMediationInfo(LOCATION::StartUp, NETWORK::TALVOR).tier, -1);

  // The same preferences were present during the first build and had no effect on it; they count
  // only once the flag is off and the table is built again.
  ads.useLocal = false;
  ads.SetMasterMediation();
  EXPECT_TRUE(ads.IsUsingNetwork(NETWORK::ADMOB, LOCATION::GameOver));
  EXPECT_FALSE(ads.IsUsingNetwork(NETWORK::TALVOR, LOCATION::GameOver));
  // Without a location the question is whether the network is in use at any placement.
  EXPECT_TRUE(ads.IsUsingNetwork(NETWORK::ADMOB));
  EXPECT_FALSE(ads.IsUsingNetwork(NETWORK::ADMOB_VIDEO_REWARDED));
  // Unconfigured entries sort first; the cursor starts at the top.
  const auto& list = ads.masterMediation(LOCATION::GameOver).networks;
  // Networks without stored keys keep their place in the list, so it has four entries although
  // only ADMOB is fully configured. TALVOR, with a tier but no priority, sorts before it too.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back().network, NETWORK::ADMOB);
}

TEST_F(Mediation, StoredIntervalPacesWhenTheBuiltInTableIsOff) {
  sdk->autoFillInterstitials = true;
  FinishInitialisation();
  admob().RequestInterstitial();
  prefs().SetInt("ADMOB-GameOver-Tier", 1);
  prefs().SetInt("ADMOB-GameOver-Priority", 1);
  // The two intervals differ on purpose: pacing by gameOverInterval, which is 1, would show the ad
  // on the first request already, while the stored 2 holds it back until the second.
  prefs().SetInt("InterstitialInterval", 2);
  mediation().useLocal = false;
  mediation().gameOverInterval = 1;
  mediation().SetMasterMediation();
  mediation().ShowAd(LOCATION::GameOver);
  EXPECT_EQ(sdk->interstitial()->shows, 0);
  mediation().ShowAd(LOCATION::GameOver);
  EXPECT_EQ(sdk->interstitial()->shows, 1);
}

// The first four values come from the fixture's own boot; the second boot then has to leave the
// changed ones alone. The stored 0 matters: a check of the value instead of the key's presence
// would set DisablePXRAAd back to 1.
TEST_F(Mediation, StartWritesTheDefaultsOnlyWhenAbsent) {
  EXPECT_EQ(prefs().GetInt("InterstitialInterval"), 1);
  EXPECT_EQ(prefs().GetInt("FreeTicketsVideoReward"), 20);
  EXPECT_EQ(prefs().GetInt("DisablePXRAAd"), 1);
  EXPECT_EQ(prefs().GetInt("ForcePXRAAd"), 0);
  prefs().SetInt("FreeTicketsVideoReward", 35);
  prefs().SetInt("DisablePXRAAd", 0);
  BootWithAds("android");
  EXPECT_EQ(prefs().GetInt("FreeTicketsVideoReward"), 35);
  EXPECT_EQ(prefs().GetInt("DisablePXRAAd"), 0);
}

}  // namespace

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_banner_controller.h"
#include "ads/ad_interstitial.h"
#include "ads/ad_interstitial_controller.h"
#include "ads/house_ads.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/ui/element_finder.h"
#include "engine/ui/rect_transform.h"
#include "flow/load_manager.h"
#include "gameplay/ball_manager.h"
#include "online/server_file.h"
#include "platform/web_client.h"
#include "state/banner_room.h"
#include "state/game_state_manager.h"
#include "support/game_fixture.h"
#include "support/ui_clicks.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace {

using rolvex::AdBannerController;
using rolvex::AdInterstitialController;
using testing_support::ClickElement;
using testing_support::RunUntil;

const std::string kStrip = "AdBannerController/Canvas/Panel_AdBanner_RXAE/Strip/";
const std::string kInterstitial = "AdInterstitialController/Canvas/Panel_AdInterstitial/";

// The start-up of a phone build with no network: the settings fetch fails at once and the house
// banner and interstitial load. Links the game opens are recorded.
class HouseAds : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    configureBackends = [this](platform::Platform::Backends& b) {
      b.openUrl = [this](const std::string& url) { opened.push_back(url); };
    };
    GameFixture::SetUp();
  }

  void BootPhone() {
    Boot("android");
    ASSERT_TRUE(RunUntil(engine(), [] {
      auto* banner = AdBannerController::instance();
      auto* interstitial = AdInterstitialController::instance();
      return banner && banner->viewPresenter() && interstitial && interstitial->viewPresenter();
    })) << "the house ads did not load";
    // The menu scene is up once its screens have loaded and the loader is done.
    ASSERT_TRUE(RunUntil(engine(), [] {
      return engine::GameObject::Find("FE") != nullptr && !rolvex::LoadManager::instance()->isLoading;
    }));
    Frames(2);
  }

  // The start-up placement is served by the house interstitial, over everything else.
  void CloseStartUpAd() {
    ASSERT_TRUE(Visible(kInterstitial + "SafeArea/Ad"));
    ClickElement(engine(), kInterstitial + "SafeArea/Close");
    ASSERT_FALSE(Visible(kInterstitial + "SafeArea/Ad"));
  }

  bool Visible(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    auto* presenter = object ? object->GetComponent<rolvex::ViewPresenter>() : nullptr;
    return presenter && presenter->IsVisible();
  }

  // The banner buttons on show, by element name.
  std::vector<std::string> ShownBanners() {
    std::vector<std::string> shown;
    for (const char* name : {"KLV", "RX", "Ombrik", "PXRA"})
      if (Visible(kStrip + name)) shown.push_back(name);
    return shown;
  }

  std::vector<std::string> opened;
};

TEST_F(HouseAds, TheBannerRotatesByThePromotionPreferences) {
  struct Case {
    const char* name;
    int disable, force;
    bool pxraOnly, pxraNever;
  } cases[] = {
      {"defaults: Pexora off", 1, 0, false, true},
      {"no preference: every title in turn", 0, 0, false, false},
      {"Pexora forced", 0, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().SetInt("DisablePXRAAd", c.disable);
    prefs().SetInt("ForcePXRAAd", c.force);
    opened.clear();
    BootPhone();
    AdBannerController* banner = AdBannerController::instance();
    // Quicker than the scene's cycle, from the change after the one that is due now.
    banner->cycleTime = 0.5f;
    // What the strip shows frame by frame for 15 seconds, each change once.
    std::vector<std::string> sequence;
    for (int frame = 0; frame < 900; ++frame) {
      Frames(1);
      const auto shown = ShownBanners();
      ASSERT_EQ(shown.size(), 1u) << "one banner at a time";
      if (sequence.empty() || sequence.back() != shown[0]) sequence.push_back(shown[0]);
    }
    if (c.pxraOnly) {
      EXPECT_EQ(sequence, std::vector<std::string>{"PXRA"});
      continue;
    }
    ASSERT_GE(sequence.size(), 12u) << "the banner changes every half second";
    const std::vector<std::string> cycle = {"KLV", "RX", "Ombrik", "PXRA"};
    for (std::size_t i = 1; i < sequence.size(); ++i) {
      // Each change moves on to the next title of the rotation, skipping a switched-off one.
      const auto at = std::find(cycle.begin(), cycle.end(), sequence[i - 1]) - cycle.begin();
      std::string next = cycle[(at + 1) % 4];
      if (c.pxraNever && next == "PXRA") next = cycle[(at + 2) % 4];
      EXPECT_EQ(sequence[i], next) << "after " << sequence[i - 1];
    }
  }
}

TEST_F(HouseAds, NoBannerShowsWhenBannersAreSwitchedOff) {
  BootPhone();
  prefs().SetInt("UseAdmobBanner", 0);
  rolvex::HouseAds::current().ShowAdBanners(true);
  Frames(400);
  EXPECT_TRUE(ShownBanners().empty());
  EXPECT_FALSE(Visible(kStrip + "Header"));
}

TEST_F(HouseAds, TheShownBannerKeepsTheTicketCounterInSight) {
  auto rectOf = [](const std::string& path) {
    return engine::GameObject::Find(path)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  };
  BootPhone();
  CloseStartUpAd();
  Frames(2);
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(rolvex::BannerRoom::Height(), rolvex::BannerRoom::kBannerHeight);
  // Screen rectangles count from the bottom: the counter's top edge is at or below the strip's foot.
  const engine::Rect counter = engine::ui::FindAllNamed("CurrencyBarButton").at(0)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  EXPECT_LE(counter.y + counter.height, rectOf(kStrip.substr(0, kStrip.size() - 1)).y + 0.5f);

  rolvex::HouseAds::current().ShowAdBanners(false);
  EXPECT_EQ(rolvex::BannerRoom::Height(), 0.0f);
  // A network banner that takes over keeps its room when the house banner steps aside.
  rolvex::HouseAds::current().ShowAdBanners(true);
  rolvex::BannerRoom::Set(rolvex::BannerRoom::kBannerHeight);
  rolvex::HouseAds::current().ShowAdBanners(false);
  EXPECT_EQ(rolvex::BannerRoom::Height(), rolvex::BannerRoom::kBannerHeight);
  rolvex::BannerRoom::Set(0.0f);
  EXPECT_EQ(rolvex::BannerRoom::Height(), 0.0f);
}

TEST_F(HouseAds, ABannerTapOpensTheTitlesMarketPageWithItsReferrer) {
  prefs().SetInt("DisablePXRAAd", 0);
  prefs().SetInt("ForcePXRAAd", 1);
  BootPhone();
  CloseStartUpAd();
  ASSERT_EQ(ShownBanners(), std::vector<std::string>{"PXRA"});
  ClickElement(engine(), kStrip + "PXRA");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "market://details?id=com.TalvorEntertainment.Pexora&referrer="
            "utm_source%3DPexora%26utm_medium%3DBanner%26utm_content%3D%26utm_campaign%3DCross-Promo");
  EXPECT_EQ(AdBannerController::GetKelvarAndroidLink("Banner"),
            "market://details?id=com.TalvorEntertainment.Kelvar&referrer="
            "utm_source%3DRolvex%20Anniversary%26utm_medium%3DBanner%26utm_content%3D%26utm_campaign%3DCross-Promo");
}

TEST_F(HouseAds, TheInterstitialOpensTheLinkOfTheSceneItShowsInAndCloses) {
  BootPhone();
  // The loader ends by asking for the start-up ad, which the house interstitial serves.
  ASSERT_TRUE(Visible(kInterstitial + "SafeArea/Ad"));
  std::string shownTitle = AdInterstitialController::instance()->current().name;
  ClickElement(engine(), kInterstitial + "SafeArea/Ad");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("utm_medium%3DInterstitial%20-%20Startup"), std::string::npos) << opened[0];
  EXPECT_FALSE(Visible(kInterstitial + "SafeArea/Ad")) << "the tap closes the ad";
  EXPECT_NE(AdInterstitialController::instance()->current().name, shownTitle) << "the next showing has the next title";

  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(RunUntil(engine(), [] { return engine::GameObject::Find("Game") && !engine::GameObject::Find("FE"); }));
  ASSERT_TRUE(rolvex::HouseAds::current().ShowInterstitial());
  Frames(1);
  ClickElement(engine(), kInterstitial + "SafeArea/Ad");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1].find("utm_medium%3DInterstitial%20-%20Game%20Over"), std::string::npos) << opened[1];
  EXPECT_FALSE(Visible(kInterstitial + "SafeArea/Ad"));

  // The close button closes without opening anything.
  ASSERT_TRUE(rolvex::HouseAds::current().ShowInterstitial());
  Frames(1);
  ClickElement(engine(), kInterstitial + "SafeArea/Close");
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_FALSE(Visible(kInterstitial + "SafeArea/Ad"));
}

// Holds every request until the test lets them fail, as a slow network would.
class HeldWebClient final : public platform::WebClient {
 public:
  std::shared_ptr<platform::WebRequest> Get(const std::string& url) override {
    auto request = std::make_shared<platform::WebRequest>();
    request->url = url;
    held.push_back(request);
    return request;
  }
  void FailAll() {
    for (auto& r : held) {
      r->error = "unreachable";
      r->Complete();
    }
    held.clear();
  }
  std::vector<std::shared_ptr<platform::WebRequest>> held;
};

// On a slow network the house interstitial is ready only after the player has tapped Play. It does
// not come up over the table to take the first swipe (or open its link with it): the start-up ad
// waits for the menus.
TEST_F(HouseAds, AStartUpAdReadyDuringPlayWaitsForTheMenusAndTheFirstSwipeReachesTheTable) {
  auto web = std::make_shared<HeldWebClient>();
  UseWeb(web);
  rolvex::OverrideSettingsServerUrl("http://settings.invalid/");
  struct Restore {
    ~Restore() { rolvex::OverrideSettingsServerUrl(std::nullopt); }
  } restore;
  Boot("android");
  ASSERT_FALSE(web->held.empty()) << "the settings fetch waits for the network";
  using rolvex::GAME_STATE;
  using rolvex::GameStateManager;
  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(RunUntil(engine(), [] { return GameStateManager::GetGameState() == GAME_STATE::GAME; }));
  web->FailAll();
  ASSERT_TRUE(RunUntil(engine(), [] {
    auto* interstitial = AdInterstitialController::instance();
    return interstitial && interstitial->viewPresenter();
  })) << "the house interstitial did not load";
  Frames(60);
  EXPECT_FALSE(Visible(kInterstitial + "SafeArea/Ad")) << "no start-up ad over the table";

  // A straight swipe up from above the banner, the finger down for a quarter of a second.
  auto* balls = engine::FindComponent<rolvex::BallManager>("BallManager");
  ASSERT_NE(balls, nullptr);
  const int before = balls->GetNumBallsLeft();
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (int frame = 0; frame <= 15; ++frame) {
    engine::Touch touch;
    touch.position = {0.5f * w, (0.24f + 0.022f * static_cast<float>(frame)) * h};
    touch.phase = frame == 0    ? engine::TouchPhase::Began
                  : frame == 15 ? engine::TouchPhase::Ended
                                : engine::TouchPhase::Moved;
    engine::Input::state().SetTouches({touch});
    engine::Input::state().MouseMove(touch.position);
    Frames(1);
  }
  engine::Input::state().SetTouches({});
  Frames(2);
  EXPECT_EQ(balls->GetNumBallsLeft(), before - 1) << "the first swipe launched a ball";
  EXPECT_TRUE(opened.empty()) << "and opened no ad";

  rolvex::LoadManager::instance()->LoadFE(GAME_STATE::FE);
  ASSERT_TRUE(RunUntil(engine(), [] {
    return engine::GameObject::Find("FE") != nullptr && !rolvex::LoadManager::instance()->isLoading;
  }));
  Frames(2);
  EXPECT_TRUE(Visible(kInterstitial + "SafeArea/Ad")) << "the start-up ad shows once the menus are back";
}

TEST_F(HouseAds, TheInterstitialShowsOnlyPexoraWhenItIsForced) {
  prefs().SetInt("DisablePXRAAd", 0);
  prefs().SetInt("ForcePXRAAd", 1);
  BootPhone();
  CloseStartUpAd();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(rolvex::HouseAds::current().ShowInterstitial());
    Frames(1);
    EXPECT_EQ(AdInterstitialController::instance()->current().name, "Pexora");
    ClickElement(engine(), kInterstitial + "SafeArea/Close");
  }
}

TEST_F(HouseAds, TheDesktopHasNoHouseAds) {
  Boot("desktop");
  Frames(120);
  ASSERT_NE(AdInterstitialController::instance(), nullptr);
  EXPECT_EQ(AdInterstitialController::instance()->viewPresenter(), nullptr);
  EXPECT_EQ(AdBannerController::instance()->viewPresenter(), nullptr);
  EXPECT_FALSE(rolvex::HouseAds::current().ShowInterstitial());
}

}  // namespace

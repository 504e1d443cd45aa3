// The menu scene as a player meets it: every case taps the screens' elements by name and checks
// what is shown.
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "flow/fe.h"
#include "flow/game_flow.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/score_manager.h"
#include "persistence/pref_keys.h"
#include "platform/sandbox/sandbox_in_app_review.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/program_run.h"
#include "support/screen_driver.h"
#include "support/temp_dir.h"
#include "ui/screens/dialog_controller.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using testing_support::Shown;

// Starts each case in the settled menu scene with a recording review backend and a select sound
// that can be counted. Settings are usually changed first and the scene then reloaded, because the
// menu reads them as it is set up.
class FrontEnd : public testing_support::GameFixture {
 protected:
  // The backend hook must be in place before the base SetUp boots the game. The select sound comes
  // last, as it is stored in the GameFlow instance that exists only after the boot.
  void SetUp() override {
    configureBackends = [this](platform::Platform::Backends& backends) {
      backends.dialogs = std::make_shared<rolvex::GameDialogs>(rolvex::kStartScene);
      // Kept in the fixture as well as handed to the platform, so that tests can read its launch
      // count.
      review_ = std::make_shared<platform::SandboxInAppReview>(dataDir() / "in-app-review.log", nullptr);
      backends.review = review_;
    };
    GameFixture::SetUp();
    ASSERT_TRUE(Settle());
    UseSelectSound();
  }

  // Runs frames until no scene change is running and the loading overlay has gone.
  bool Settle() {
    // A change that was just asked for may not have started yet; without these frames the loop
    // could end at once and report a settled scene. The loop gives up after 600 frames, and the
    // result then tells whether a load is still running.
    Frames(2);
    for (int i = 0; i < 600 && (rolvex::LoadManager::instance()->isLoading ||
                                GameStateManager::GetGameState() == GAME_STATE::LOAD);
         ++i)
      Frames(1);
    Frames(1);
    return !rolvex::LoadManager::instance()->isLoading;
  }
  // The clip has a path and nothing else, which is all that SelectSounds needs to recognise it.
  void UseSelectSound() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->path = "Audio/select";
    rolvex::GameFlow::instance()->selectClip = clip;
  }
  // A running total since the boot, so callers compare two readings.
  std::size_t SelectSounds() {
    std::size_t n = 0;
    for (const auto& p : audio().played())
      if (p.clip == "Audio/select") ++n;
    return n;
  }
  // False when the element cannot be pressed, for example because it is hidden or covered.
  bool Click(const std::string& name) {
    return testing_support::ClickOn(name, [this](int n) { Frames(n); });
  }
  void Press(engine::KeyCode key) { testing_support::PressKey(key, [this](int n) { Frames(n); }); }
  // Loads the menu scene anew, as after a game.
  void ReloadFrontEnd() {
    // The old scene goes first, so the menu is built again from the current settings and totals.
    // Pointers into the old scene are no longer valid afterwards.
    engine().scenes().UnloadScene("FE");
    rolvex::LoadManager::instance()->LoadFE(GAME_STATE::FE);
    ASSERT_TRUE(Settle());
  }
  // Needs the menu scene to be loaded. It is looked up on each call, so it stays right after a
  // reload.
  rolvex::FE& fe() { return *rolvex::FE::Find(); }

  std::shared_ptr<platform::SandboxInAppReview> review_;
};

TEST_F(FrontEnd, PlayLeavesTheMenuForAGameOnceHoweverOftenItIsTapped) {
  int loaded = 0;
  // Counts the loads themselves, so a second one would show even if the final scene looked the
  // same.
  rolvex::LoadManager::instance()->MainGameLoaded.Add([&](const engine::EventArgs&) { ++loaded; });
  ASSERT_TRUE(Shown("PlayButton"));
  ASSERT_TRUE(Click("PlayButton"));
  // The screen change has begun: the menu is gone and a second tap finds nothing to press.
  EXPECT_FALSE(Click("PlayButton"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_NE(engine().scenes().GetSceneByName("Game"), nullptr);
  EXPECT_EQ(engine().scenes().GetSceneByName("FE"), nullptr);
  EXPECT_EQ(loaded, 1);
}

TEST_F(FrontEnd, TheBackKeyClosesTheTopmostThingFirst) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* shownAfter;   // what the key leads back to
    const char* hiddenAfter;  // what it closed
    bool selectSound;
  };
  // With the setting at 0 the menu offers the info toggle in place of the rate button.
  // MainMenuSetup applies this to the running scene without a reload.
  auto infoToggleOffered = [&] {
    prefs().SetInt(rolvex::prefkeys::kShowMainMenuRateGame, 0);
    fe().MainMenuSetup();
  };
  const Case cases[] = {
      {"info overlay over the main menu",
       [&] {
         infoToggleOffered();
         ASSERT_TRUE(Click("InfoToggle"));
       },
       "PlayButton", "WebsiteButton", true},
      {"confirmation overlay", [&] { fe().ShowAreYouSureOverlay([] { ADD_FAILURE() << "confirmed by the back key"; }); },
       "PlayButton", "YesButton", true},
      {"prize room", [&] { ASSERT_TRUE(Click("PrizesButton")); }, "PlayButton", "FreeTicketsButton", true},
      {"rate prompt", [&] { ASSERT_TRUE(Click("RateButton")); }, "PlayButton", "NotNowButton", true},
      {"main menu", [] {}, "DialogFirstButton", "PlayButton", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the info case stored; the rate prompt case needs the rate button, which the
    // menu offers when the key is absent.
    prefs().DeleteKey(rolvex::prefkeys::kShowMainMenuRateGame);
    ReloadFrontEnd();
    c.open();
    Frames(1);
    // An assertion inside an open function ends only that function, so this is what stops the test
    // when a screen did not open.
    ASSERT_TRUE(Shown(c.hiddenAfter)) << "not opened";
    // Read after opening, because the taps that open a screen may play the sound too.
    const std::size_t sounds = SelectSounds();
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(Shown(c.shownAfter));
    EXPECT_FALSE(Shown(c.hiddenAfter));
    EXPECT_EQ(SelectSounds() - sounds, c.selectSound ? 1u : 0u);
    // On the bare main menu the first key press opened the quit question, so a second one is
    // needed to clear it before the next case reloads the scene.
    if (!c.selectSound) Press(engine::KeyCode::Escape);  // the quit question's cancel
    EXPECT_FALSE(Shown("DialogFirstButton"));
    EXPECT_FALSE(engine().quitRequested());
  }
}

TEST_F(FrontEnd, TheQuitQuestionCancelsByMouseOrKeyAndQuitsOnOK) {
  Press(engine::KeyCode::Escape);
  ASSERT_TRUE(Shown("DialogFirstButton"));
  EXPECT_FALSE(Shown("PlayButton"));  // the dialog covers the menu
  ASSERT_TRUE(Click("DialogCancelButton"));
  EXPECT_FALSE(Shown("DialogFirstButton"));
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(engine().quitRequested());

  Press(engine::KeyCode::Escape);
  Press(engine::KeyCode::Escape);  // the key answers with cancel, and does not ask again
  EXPECT_FALSE(Shown("DialogFirstButton"));
  EXPECT_FALSE(engine().quitRequested());

  Press(engine::KeyCode::Escape);
  // The first button is OK. The request is looked for one frame after the click.
  ASSERT_TRUE(Click("DialogFirstButton"));
  Frames(1);
  EXPECT_TRUE(engine().quitRequested());
}

// Runs the whole program as a separate process, since only that gives a real exit code. The tap
// list is "key:Escape,DialogFirstButton" in the first run and "key:Escape,key:Return" in the
// second.
TEST(QuitQuestion, OKEndsTheGameWithExitCodeZeroAndReturnDoesTheSame) {
  for (const char* answer : {"DialogFirstButton", "key:Return"}) {
    SCOPED_TRACE(answer);
    // A new directory for each run, so that nothing stored by the first affects the second.
    testing_support::TempDir data;
    const auto run = testing_support::RunGame("--headless --frames 3000 --tap key:Escape," + std::string(answer) +
                                              " --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Checked besides the exit code, to show that the run ended by closing the application.
    EXPECT_NE(run.output.find("Closing the application"), std::string::npos) << run.output;
  }
}

TEST_F(FrontEnd, TheReviewIsRequestedEveryIntervalOfGamesPlayed) {
  // The rows fit one rule: a review is asked for when the games played since the last request
  // reach the interval, with an absent last counting as 0 and a default interval of 100. So 150
  // games after a request at 100 is too early by default (50 < 100) but due with an interval of
  // 50.
  struct Case {
    int games;
    int interval;  // "InAppRateGameMinGames"; 0 leaves it to the default
    int last;      // "InAppRateGameLast"; -1 absent
    bool requested;
    // The number of games at the time of a request, otherwise the old value; -1 means the key is
    // still absent.
    int lastAfter;
  } cases[] = {
      {0, 0, -1, false, -1},    {99, 0, -1, false, -1},  {100, 0, -1, true, 100},
      {150, 0, 100, false, 100}, {200, 0, 100, true, 200}, {150, 50, 100, true, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.games << " games, interval " << c.interval << ", last " << c.last);
    // Both keys are either set or deleted in each round, so no row depends on the one before it.
    if (c.interval) prefs().SetInt(rolvex::prefkeys::kInAppRateGameMinGames, c.interval);
    else prefs().DeleteKey(rolvex::prefkeys::kInAppRateGameMinGames);
    if (c.last >= 0) prefs().SetInt(rolvex::prefkeys::kInAppRateGameLast, c.last);
    else prefs().DeleteKey(rolvex::prefkeys::kInAppRateGameLast);
    rolvex::ScoreManager::myGamesPlayed = c.games;
    const int before = review_->launches();
    ReloadFrontEnd();
    EXPECT_EQ(review_->launches() - before, c.requested ? 1 : 0);
    EXPECT_EQ(prefs().GetInt(rolvex::prefkeys::kInAppRateGameLast, -1), c.lastAfter);
    // With the key deleted, the interval must read as the default of 100 after the reload.
    EXPECT_EQ(prefs().GetInt(rolvex::prefkeys::kInAppRateGameMinGames), c.interval ? c.interval : 100);
  }
  std::ifstream log(review_->logFile());
  EXPECT_TRUE(log.good()) << "the sandbox keeps a record a tester can read";
}

TEST_F(FrontEnd, TheRateButtonShowsUntilThePlayerRatesOrTheSettingsTurnItOff) {
  struct Case {
    int offered;  // "ShowMainMenuRateGame"
    bool rated;
    bool rateButton;
  } cases[] = {{1, false, true}, {1, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offered " << c.offered << ", rated " << c.rated);
    prefs().SetInt(rolvex::prefkeys::kShowMainMenuRateGame, c.offered);
    if (c.rated) prefs().SetString(rolvex::prefkeys::kRatedGameVersion, "v. 1.0.0");
    else prefs().DeleteKey(rolvex::prefkeys::kRatedGameVersion);
    ReloadFrontEnd();
    EXPECT_EQ(Shown("RateButton"), c.rateButton);
    // The two share one role in the menu: exactly one of them shows, and the rate button only if
    // it is offered and the game is not yet rated.
    EXPECT_EQ(Shown("InfoToggle"), !c.rateButton);
  }

  // Rating from the prompt: the version is written first, and the menu offers the info instead.
  prefs().SetInt(rolvex::prefkeys::kShowMainMenuRateGame, 1);
  prefs().DeleteKey(rolvex::prefkeys::kRatedGameVersion);
  ReloadFrontEnd();
  ASSERT_TRUE(Click("RateButton"));
  EXPECT_TRUE(Shown("RateItButton"));
  EXPECT_TRUE(Shown("CurrencyBarButton")) << "the currency bar shows over the prompt";
  ASSERT_TRUE(Click("RateItButton"));
  EXPECT_EQ(prefs().GetString(rolvex::prefkeys::kRatedGameVersion), rolvex::GameFlow::appVersion);
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("RateButton"));
  EXPECT_TRUE(Shown("InfoToggle"));
}

TEST_F(FrontEnd, TheInfoToggleOpensAndClosesTheOverlayWithItsVersion) {
  // A stored rating makes the menu offer the info toggle instead of the rate button.
  prefs().SetString(rolvex::prefkeys::kRatedGameVersion, "v. 1.0.0");
  fe().MainMenuSetup();
  ASSERT_TRUE(Click("InfoToggle"));
  EXPECT_TRUE(Shown("FanPageButton"));
  EXPECT_TRUE(Shown("MoreGamesButton"));
  EXPECT_FALSE(Shown("PlayButton")) << "the overlay's shade covers the menu";
  auto* version = engine::GameObject::Find("VersionText")->GetComponentInChildren<engine::ui::Text>();
  EXPECT_EQ(version->text, rolvex::GameFlow::appVersion);
  ASSERT_TRUE(Click("InfoToggle"));
  EXPECT_FALSE(Shown("FanPageButton"));
  EXPECT_TRUE(Shown("PlayButton"));
  // Closed by the back key, the toggle follows: the next tap opens it again.
  ASSERT_TRUE(Click("InfoToggle"));
  Press(engine::KeyCode::Escape);
  ASSERT_TRUE(Click("InfoToggle"));
  EXPECT_TRUE(Shown("FanPageButton"));
  // So it does when a tap on the shade, off the window, closes it; a tap on the window does not.
  auto tapAt = [this](glm::vec2 p) {
    auto& input = engine().Service<engine::InputState>();
    input.MouseMove(p);
    input.MouseButtonEvent(0, true);
    Frames(1);
    input.MouseButtonEvent(0, false);
    Frames(20);
  };
  // The rectangle's y is its lower edge. For a window starting at y 200 the taps land at 210, just
  // inside, and at 180, on the shade below it.
  const engine::Rect box = engine::GameObject::Find("BackgroundImage")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  const std::size_t sounds = SelectSounds();
  tapAt({box.x + box.width * 0.5f, box.y + 10.0f});
  EXPECT_TRUE(Shown("FanPageButton")) << "a tap inside the window keeps it open";
  tapAt({box.x + box.width * 0.5f, box.y - 20.0f});
  EXPECT_FALSE(Shown("FanPageButton")) << "a tap on the shade closes it";
  EXPECT_TRUE(Shown("PlayButton"));
  // Two taps but one sound: only the one that closed the overlay plays it.
  EXPECT_EQ(SelectSounds(), sounds + 1);
  ASSERT_TRUE(Click("InfoToggle"));
  EXPECT_TRUE(Shown("FanPageButton"));
}

TEST_F(FrontEnd, TurningSoundOnConfirmsWithTheSelectSoundAndOffIsSilent) {
  ASSERT_TRUE(rolvex::GameFlow::IsAudioEnabled());
  std::size_t sounds = SelectSounds();
  ASSERT_TRUE(Click("AudioToggle"));
  EXPECT_FALSE(rolvex::GameFlow::IsAudioEnabled());
  // By the time the tap could sound, audio is already off, so the count must not move.
  EXPECT_EQ(SelectSounds(), sounds);
  ASSERT_TRUE(Click("AudioToggle"));
  EXPECT_TRUE(rolvex::GameFlow::IsAudioEnabled());
  EXPECT_EQ(SelectSounds(), sounds + 1);
  // Shown again later, the toggle tells the stored switch.
  ASSERT_TRUE(Click("AudioToggle"));
  // The new scene builds its toggle afresh, so its position can only come from the stored switch.
  ReloadFrontEnd();
  EXPECT_FALSE(engine::GameObject::Find("AudioToggle")->GetComponent<engine::ui::Toggle>()->isOn());
}

TEST_F(FrontEnd, AConfirmationRunsItsOwnActionOnceAfterClosing) {
  int first = 0, second = 0;
  bool closedFirst = false;
  fe().ShowAreYouSureOverlay([&] {
    ++first;
    // Recorded inside the action, because only there can the order be seen: the overlay must be
    // gone before the action runs.
    closedFirst = !Shown("YesButton");
  });
  ASSERT_TRUE(Click("YesButton"));
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(closedFirst);
  EXPECT_TRUE(Shown("PlayButton"));

  // The action refused with No must be dropped. If it were kept and run with the next
  // confirmation, the count would end at 2 instead of 1.
  fe().ShowAreYouSureOverlay([&] { ++second; });
  ASSERT_TRUE(Click("NoButton"));
  fe().ShowAreYouSureOverlay([&] { ++second; });
  ASSERT_TRUE(Click("YesButton"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(FrontEnd, TheCurrencyBarShowsTheTotalAndFollowsARewardedVideo) {
  // Set before the reload, so the new bar starts from this total.
  rolvex::ScoreManager::myTotalTickets = 12345;
  ReloadFrontEnd();
  auto text = [] { return engine::GameObject::Find("NumTicketsText")->GetComponentInChildren<engine::ui::Text>()->text; };
  EXPECT_EQ(text(), "12,345");
  rolvex::ScoreManager::myTotalTickets += 20;
  // No frame runs between the event and the check, so the bar must update in its handler: 12345 +
  // 20 = 12365.
  rolvex::AdInterstitial::instance()->VideoRewarded.Invoke(engine::EventArgs::Empty);
  EXPECT_EQ(text(), "12,365");
  ASSERT_TRUE(Click("PrizesButton"));
  EXPECT_TRUE(Shown("CurrencyBarButton"));
}

// Boots the same menu scene with a main menu panel that cannot be parsed. The log capture is a
// member, so it is already listening when SetUp boots the game.
class BrokenPanels : public FrontEnd {
 protected:
  void SetUp() override {
    // The file takes the relative path of the real panel, and its Image tag is never closed.
    std::filesystem::create_directories(override_.path() / "UI" / "Anniversary");
    std::ofstream(override_.path() / "UI" / "Anniversary" / "Panel_MainMenu.xml")
        << "<Object name=\"Panel_MainMenu\">\n  <Image color=\"#FFF\"\n</Object>\n";
    // Must be set before the base SetUp, so that this directory is searched ahead of the normal
    // resources while the scene loads.
    resourceRootsFirst = {override_.path().string()};
    FrontEnd::SetUp();
  }
  testing_support::TempDir override_;
  testing_support::LogCapture log_;
};

TEST_F(BrokenPanels, ABrokenMenuIsLoggedWithItsLineAndTheRestStaysUsable) {
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  // The button belongs to the panel that failed to load, so a game has to be started through the
  // LoadManager below.
  EXPECT_FALSE(Shown("PlayButton"));
  const std::string text = log_.Text();
  EXPECT_NE(text.find("Panel_MainMenu"), std::string::npos) << text;
  EXPECT_NE(text.find("line"), std::string::npos) << text;
  // Nothing points at a screen that is not there: the back key and the other screens still work.
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(Shown("CurrencyBarButton"));
  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
}

}  // namespace

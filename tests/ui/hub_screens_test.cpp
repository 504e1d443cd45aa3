/*
 * Plays a game through its in-game screens by panel and element name, and checks the game state,
 * the time scale, the figures shown and what is stored. The Hub fixture puts its own dialogs,
 * review and link opening in place before the game starts. Click presses elements, Reachable and
 * Text read them, and EndGame sinks every ball to bring up the end-of-game screens. Table-driven
 * tests boot again for each case, so one case does not start from the state of another.
 * Preferences are set between Boot and StartGame, and the count of games just before a game ends.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/number_format.h"
#include "flow/game_flow.h"
#include "gameplay/score_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"
#include "platform/sandbox/sandbox_in_app_review.h"
#include "services/native_utilities.h"
#include "ui/screens/dialog_controller.h"
#include "ui/screens/rate_game_controller.h"
#include "state/banner_room.h"
#include "ui/presenters/button_view_presenter.h"
#include "support/hub_screens.h"
#include "support/log_capture.h"
#include "support/playfield_fixture.h"
#include "support/temp_dir.h"

namespace {

using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::ScoreManager;
using testing_support::HubScreens;

// A game in play on the desktop profile, driven through the in-game screens by element name.
class Hub : public testing_support::PlayfieldFixture {
 protected:
  void SetUp() override {
    // The hook has to be assigned before the base SetUp, which is what brings the game up on these
    // backends.
    configureBackends = [this](platform::Platform::Backends& backends) {
      backends.dialogs = std::make_shared<rolvex::GameDialogs>(rolvex::kStartScene);
      // The fixture and the platform share this object, so a test can read how often a review was
      // asked for.
      review = std::make_shared<platform::SandboxInAppReview>(dataDir() / "in-app-review.log", nullptr);
      backends.review = review;
      backends.openUrl = [this](const std::string& url) { openedLinks.push_back(url); };
    };
    PlayfieldFixture::SetUp();
    // Comes after the base SetUp because it needs the GameFlow instance.
    CountSelectSounds();
  }

  // Gives the game a select clip that has nothing but a path; SelectSounds finds the played sounds
  // by that same path.
  void CountSelectSounds() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->path = "Audio/select";
    rolvex::GameFlow::instance()->selectClip = clip;
  }
  // Counts all select sounds in the play list so far, so a test takes the number before an action
  // and compares it afterwards.
  int SelectSounds() {
    int n = 0;
    for (const auto& p : audio().played()) n += p.clip == "Audio/select";
    return n;
  }

 public:
  using PlayfieldFixture::PressKey;

  // A press may need frames to run, so the helper gets a callback to advance them. The ASSERT
  // leaves only this function: after a failed click the calling test goes on, with the failure
  // recorded.
  void Click(const std::string& panel, const std::string& element) {
    ASSERT_TRUE(HubScreens::Click(panel, element, [this](int n) { Frames(n); })) << panel << "/" << element << " cannot be reached";
  }
  // Means that a press would get through, not just that the element is shown. The restart button
  // under the rate prompt, for example, must not be reachable.
  static bool Reachable(const std::string& panel, const std::string& element) {
    return HubScreens::Reachable(panel, element).has_value();
  }
  // An element without visible text gives a marker instead of an empty string, so a failed
  // comparison shows that it was hidden.
  static std::string Text(const std::string& panel, const std::string& element) {
    return HubScreens::Text(panel, element).value_or("<hidden>");
  }

  // Counts every ball of the game into a hole worth `points` and waits for the end-of-game screen.
  void EndGame(int points) {
    // Each round launches one ball, finds the first active one that can be launched, and calls the
    // trigger handler of a matching hole directly, so no ball has to roll there. The two breaks
    // keep it to one hole and one ball a round. With a points value that no hole has, nothing is
    // triggered.
    for (int i = 0; i < balls().numBalls; ++i) {
      balls().SetBallStartPosition(0.0f);
      balls().LaunchNextBall(0.0f, 0.2f);
      for (auto& ref : balls().allBalls()) {
        if (!ref || !ref->IsActive() || !ref->CanBeLaunched()) continue;
        for (rolvex::Hole* h : engine::GameObject::Find("Table")->GetComponentsInChildren<rolvex::Hole>())
          if (h->points == points) {
            h->OnTriggerEnter(*ref->GetComponent<engine::Collider>());
            break;
          }
        break;
      }
    }
    // A game that reaches a milestone stops on the reward view, any other goes straight to game
    // over, so both states count as the end.
    ASSERT_TRUE(RunUntil([] {
      const GAME_STATE s = GameStateManager::GetGameState();
      return s == GAME_STATE::GAME_OVER || s == GAME_STATE::GAME_OVER_REWARD;
    }, 400));
    Frames(1);
  }

  // Ends a game that brings the count from `gamesBefore` to one more, on to its game-over screen.
  void EndGameAfter(int gamesBefore) {
    // Set just before the end because finishing the game adds one: 9 becomes 10 while the end
    // screens are being chosen.
    ScoreManager::SetGamesPlayed(gamesBefore);
    EndGame(10);
    // The phones show the game-over ad over the screens first; the player closes it.
    Frames(2);
    if (Reachable("Panel_AdInterstitial", "Close")) Click("Panel_AdInterstitial", "Close");
    // A milestone such as the tenth game shows the reward view first, and its resume button leads
    // on to game over.
    if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER_REWARD) Click("Panel_GP", "ResumeButton");
    ASSERT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER);
  }

  // Replaced each time the backend hook runs, so its counts then start from zero.
  std::shared_ptr<platform::SandboxInAppReview> review;
  // The hook does not empty this list, so tests that boot several devices clear it themselves.
  std::vector<std::string> openedLinks;

 protected:
  // The state can still be GAME when a reload is asked for during play, so the loading flag has to
  // be down as well.
  bool WaitForPlay() {
    return RunUntil([] { return !rolvex::LoadManager::instance()->isLoading && GameStateManager::GetGameState() == GAME_STATE::GAME; },
                    600);
  }
};

TEST_F(Hub, PauseSwitchesSoundAndTiltAndTheSliderAppliesAtOnceThenResumes) {
  Click("Panel_HUD", "PauseButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Reachable("Panel_Pause", "ResumeButton"));
  EXPECT_FALSE(Reachable("Panel_HUD", "PauseButton")) << "the HUD is hidden under the menu";

  // Sound: off is silent and persists; back on confirms itself with the select sound.
  int sounds = SelectSounds();
  Click("Panel_Pause", "AudioToggle");
  EXPECT_FALSE(rolvex::GameFlow::IsAudioEnabled());
  // Both switches are stored the other way round, as "disabled": sound off is kept as 1, and tilt
  // on further down as 0.
  EXPECT_EQ(prefs().GetInt(rolvex::prefkeys::kAudioDisabled), 1);
  EXPECT_EQ(SelectSounds(), sounds);
  Click("Panel_Pause", "AudioToggle");
  EXPECT_TRUE(rolvex::GameFlow::IsAudioEnabled());
  EXPECT_EQ(SelectSounds(), sounds + 1);

  // Tilt starts off on a first run; the switch turns it on for this game and the next.
  EXPECT_FALSE(rolvex::MainGame::isTiltEnabled);
  Click("Panel_Pause", "TiltToggle");
  EXPECT_TRUE(rolvex::MainGame::isTiltEnabled);
  EXPECT_EQ(prefs().GetInt(rolvex::prefkeys::kTiltDisabled), 0);

  // The slider, pressed near its left end, sets the running game's sensitivity without a restart.
  auto* slider = HubScreens::Element("Panel_Pause", "SensitivityScrollBar")->GetComponent<engine::ui::RectTransform>();
  const engine::Rect r = slider->ScreenRect();
  // Presses a tenth of the way along the bar at half its height. Press and release get a frame
  // each so that the interface sees both.
  engine::Input::state().MouseMove({r.x + r.width * 0.1f, r.y + r.height * 0.5f});
  engine::Input::state().MouseButtonEvent(0, true);
  Frames(1);
  engine::Input::state().MouseButtonEvent(0, false);
  Frames(1);
  const float stored = prefs().GetFloat(rolvex::prefkeys::kSensitivity);
  // Only a range is checked for the stored value; the exact comparison is between what was stored
  // and what the running game uses.
  EXPECT_LT(stored, 0.2f);
  EXPECT_FLOAT_EQ(mainGame().GetSensitivityValue(), stored);

  Click("Panel_Pause", "ResumeButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(HubScreens::Visible("Panel_Pause", "ResumeButton"));
  EXPECT_TRUE(Reachable("Panel_HUD", "PauseButton"));

  // The settings survive a restart: the new game reads them, the pause menu shows them.
  rolvex::LoadManager::instance()->ReloadGame2();
  ASSERT_TRUE(WaitForPlay());
  Frames(2);
  EXPECT_FLOAT_EQ(mainGame().GetSensitivityValue(), stored);
  Click("Panel_HUD", "PauseButton");
  // Looked up again after the reload, as the pointer taken before it may no longer be valid.
  auto* bar = HubScreens::Element("Panel_Pause", "SensitivityScrollBar")->GetComponent<engine::ui::Scrollbar>();
  EXPECT_FLOAT_EQ(bar->value(), stored);
  EXPECT_TRUE(HubScreens::Element("Panel_Pause", "TiltToggle")->GetComponent<engine::ui::Toggle>()->isOn());
}

TEST_F(Hub, TheGamesPlayedMenuShowsTheNextMilestoneAndResumes) {
  Click("Panel_HUD", "GPButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GP_MENU);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(HubScreens::Visible("Panel_GP", "TitleGamesPlayedImage"));
  EXPECT_FALSE(HubScreens::Visible("Panel_GP", "TitleNewBallImage"));
  // Nothing has been played yet, and the first milestone is the very first game, so the next
  // figure is 1.
  EXPECT_EQ(Text("Panel_GP", "GPDataText"), "0");
  EXPECT_EQ(Text("Panel_GP", "NextDataText"), "1");
  // The first reward is a ball: its picture behind the lock, no ticket count.
  EXPECT_TRUE(HubScreens::Visible("Panel_GP", "RewardIconImage"));
  EXPECT_TRUE(HubScreens::Visible("Panel_GP", "RewardLockImage"));
  EXPECT_FALSE(HubScreens::Visible("Panel_GP", "NumTicketsData"));
  // The reward view uses the same button, but here the game is not over, so it has to go back to
  // play with time running.
  Click("Panel_GP", "ResumeButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Reachable("Panel_HUD", "GPButton"));
}

TEST_F(Hub, AFinishedGameShowsItsFiguresAndRestartStartsTheNextOne) {
  ScoreManager::SetGamesPlayed(4);  // no milestone at 5
  ScoreManager::SetTickets(1000);
  EndGame(50);  // nine balls: 450 points, 5 score tickets
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER);
  EXPECT_EQ(Text("Panel_GameOver", "ScoreDataText"), "450");
  EXPECT_EQ(Text("Panel_GameOver", "HighScoreDataText"), "450");
  EXPECT_EQ(Text("Panel_GameOver", "TicketsDataText"), "+5");
  // The expected text goes through the game's own number format, so the test does not depend on
  // how thousands are grouped. 1000 tickets and the 5 earned make 1005.
  EXPECT_EQ(Text("Panel_GameOver", "TotalTicketsDataText"), engine::ui::FormatN0(1005));
  EXPECT_TRUE(Reachable("Panel_GameOver", "FreeTicketsButton"));
  EXPECT_TRUE(Reachable("Panel_GameOver", "FacebookButton"));
  // A watched video's tickets show at once.
  rolvex::AdInterstitial::instance()->VideoReward();
  // No frame runs between the reward and this check, so the label must change within the call
  // itself. The video adds 20 to the 1005.
  EXPECT_EQ(Text("Panel_GameOver", "TotalTicketsDataText"), engine::ui::FormatN0(1025));

  int loaded = 0;
  // Attached before the tap so that no load is missed; the count of 1 below proves that a single
  // tap loads the table once.
  rolvex::LoadManager::instance()->MainGameLoaded.Add([&](const engine::EventArgs&) { ++loaded; });
  Click("Panel_GameOver", "RestartButton");
  EXPECT_FALSE(HubScreens::Visible("Panel_GameOver", "RestartButton"));
  EXPECT_TRUE(HubScreens::Visible("Panel_HUD", "PauseButton")) << "the HUD shows while the table reloads";
  ASSERT_TRUE(WaitForPlay());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(ScoreManager::GetScore(), 0);
  // The new game must start with its full set of balls and a score of zero.
  EXPECT_EQ(balls().GetNumBallsLeft(), balls().numBalls);
  Frames(2);
  EXPECT_TRUE(Reachable("Panel_HUD", "PauseButton"));
}

TEST_F(Hub, AMilestoneGameOpensTheRewardViewWhoseButtonLeadsToTheGameOverScreen) {
  // Each case ends one game on a milestone: 0 becomes 1 and gives a ball, 9 becomes 10 and gives
  // 25 tickets, 24 becomes 25 and gives a prize. nextText is the milestone after that one.
  struct Case {
    int gamesBefore;
    const char* title;
    const char* gamesText;
    const char* nextText;
    int rewardTickets;
  } cases[] = {{0, "TitleNewBallImage", "1", "10", 0}, {9, "TitleExtraTicketsImage", "10", "25", 25}, {24, "TitleNewPrizeImage", "25", "50", 0}};
  prefs().SetString(rolvex::prefkeys::kRatedGameVersion, "v. 1.0.0");  // no rate prompt after the tenth game
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Boot("desktop");
    StartGame();
    // Each game scene fills the ledger from the save record, and the games-played screen reads it then.
    rolvex::SaveLoadManager::instance().gameData().stats.gamesplayed = c.gamesBefore;
    // StartGame has already loaded a scene with the old count, so a second load is needed to pick
    // up the changed record.
    rolvex::LoadManager::instance()->ReloadGame2();
    ASSERT_TRUE(WaitForPlay());
    Frames(2);
    EndGame(10);  // 90 points: one score ticket
    ASSERT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER_REWARD);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Going through all four titles proves that the right one shows and the others do not. The
    // std::string makes the comparison look at the text and not at the pointers.
    for (const char* title : {"TitleGamesPlayedImage", "TitleExtraTicketsImage", "TitleNewBallImage", "TitleNewPrizeImage"})
      EXPECT_EQ(HubScreens::Visible("Panel_GP", title), std::string(title) == c.title) << title;
    EXPECT_EQ(Text("Panel_GP", "GPDataText"), c.gamesText);
    EXPECT_EQ(Text("Panel_GP", "NextDataText"), c.nextText);
    EXPECT_FALSE(HubScreens::Visible("Panel_GP", "RewardLockImage"));
    EXPECT_EQ(HubScreens::Visible("Panel_GP", "NumTicketsData"), c.rewardTickets > 0);
    Click("Panel_GP", "ResumeButton");
    EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER);
    EXPECT_TRUE(Reachable("Panel_GameOver", "RestartButton"));
    EXPECT_FALSE(HubScreens::Visible("Panel_GP", "ResumeButton"));
    // The game-over figure adds the score ticket to the reward, so the three cases read +1, +26
    // and +1.
    EXPECT_EQ(Text("Panel_GameOver", "TicketsDataText"), "+" + std::to_string(1 + c.rewardTickets));
  }
}

TEST_F(Hub, MainMenuFromTheGameOverScreenSavesFirstAndEndsOnTheFrontEnd) {
  EndGame(20);
  // On a fresh count this is the first game, which is a milestone, so the reward view comes before
  // the screen with the menu button.
  if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER_REWARD) Click("Panel_GP", "ResumeButton");
  ScoreManager::AddTickets(7);  // tickets the last save does not hold yet
  // Read before the tap, so the save record can be compared with what the player had at that
  // moment.
  const int tickets = ScoreManager::GetTickets();
  Click("Panel_GameOver", "MainMenuButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_EQ(rolvex::SaveLoadManager::instance().gameData().stats.tickets, tickets) << "saved before the front end loads";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The front end loads over several frames, so the test waits for its state and then checks that
  // the table's objects are gone.
  ASSERT_TRUE(RunUntil([] { return GameStateManager::GetGameState() == GAME_STATE::FE; }, 600));
  EXPECT_EQ(engine::GameObject::Find("GameAssets"), nullptr);
}

TEST_F(Hub, TheBackKeyDuringAGame) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument because the functions in the table capture nothing. They
    // are written in a class derived from Hub, which may not use protected members through a Hub
    // reference, and that is why the helpers they call are public.
    std::function<void(Hub&)> before;
    GAME_STATE after;
    const char* shownPanel;
    const char* shownElement;
  } cases[] = {
      {"during play it pauses", [](Hub&) {}, GAME_STATE::PAUSE, "Panel_Pause", "ResumeButton"},
      {"on the pause menu it resumes", [](Hub& t) { t.PressKey(engine::KeyCode::Escape); }, GAME_STATE::GAME, "Panel_HUD", "PauseButton"},
      {"on the games-played menu it resumes", [](Hub& t) { t.Click("Panel_HUD", "GPButton"); }, GAME_STATE::GAME, "Panel_HUD", "GPButton"},
      {"on the game-over screen it does nothing",
       [](Hub& t) {
         // The fifth game is no milestone, so it ends directly on game over. The reward case below
         // leaves the count alone: the first game after a boot is a milestone.
         ScoreManager::SetGamesPlayed(4);
         t.EndGame(10);
       },
       GAME_STATE::GAME_OVER, "Panel_GameOver", "RestartButton"},
      {"on the reward view it leads on to the game-over screen", [](Hub& t) { t.EndGame(10); }, GAME_STATE::GAME_OVER,
       "Panel_GameOver", "RestartButton"},
      {"with a dialog over the game it answers the dialog only",
       [](Hub&) { rolvex::NativeUtilities::ShowAlertDialog("Free tickets", "The video could not be shown."); },
       GAME_STATE::GAME, "Panel_HUD", "PauseButton"},
      {"with a dialog over the pause menu the menu stays",
       [](Hub& t) {
         t.Click("Panel_HUD", "PauseButton");
         rolvex::NativeUtilities::ShowAlertDialog("Free tickets", "The video could not be shown.");
       },
       GAME_STATE::PAUSE, "Panel_Pause", "ResumeButton"},
      {"on the rate prompt it does nothing", [](Hub& t) { t.EndGameAfter(9); }, GAME_STATE::GAME_OVER, "Panel_RateGame",
       "NotNowButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh boot for each case drops the menus, dialogs and finished game left by the one
    // before.
    Boot("desktop");
    StartGame();
    c.before(*this);
    PressKey(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(GameStateManager::GetGameState(), c.after);
    // Of the states expected in this table only GAME runs the clock; pause and game over keep it
    // stopped.
    EXPECT_EQ(engine::Time::timeScale(), c.after == GAME_STATE::GAME ? 1.0f : 0.0f);
    EXPECT_TRUE(Reachable(c.shownPanel, c.shownElement));
    // Holds in every case: where a dialog was open the key must have closed it, and elsewhere none
    // was opened.
    EXPECT_FALSE(rolvex::DialogController::Find()->IsShowing());
  }
}

TEST_F(Hub, TheRatePromptComesOverTheGameOverScreenEveryTenGamesUntilThePlayerRates) {
  struct Case {
    const char* name;
    int gamesBefore;
    bool rated;
    int offered;  // "ShowMainMenuRateGame"
    bool prompt;
  } cases[] = {
      {"the tenth game", 9, false, 1, true},      {"the twentieth game", 19, false, 1, true},
      {"the fifth game", 4, false, 1, false},     {"rated already", 9, true, 1, false},
      {"turned off by the settings", 9, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot("desktop");
    prefs().SetInt(rolvex::prefkeys::kShowMainMenuRateGame, c.offered);
    // The key is either written or removed, so no case depends on what the one before left stored.
    if (c.rated) prefs().SetString(rolvex::prefkeys::kRatedGameVersion, "v. 1.0.0");
    else prefs().DeleteKey(rolvex::prefkeys::kRatedGameVersion);
    StartGame();
    EndGameAfter(c.gamesBefore);
    // The prompt needs all three: a count that is a multiple of ten, no stored rating, and the
    // setting switched on. 19 becomes 20 and prompts although 20 is no reward milestone; 4 becomes
    // 5 and does not.
    EXPECT_EQ(Reachable("Panel_RateGame", "NotNowButton"), c.prompt);
    // Game over is the state either way, but a prompt lying on top must keep presses from its
    // buttons.
    EXPECT_EQ(Reachable("Panel_GameOver", "RestartButton"), !c.prompt);
    if (!c.prompt) continue;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Click("Panel_RateGame", "NotNowButton");
    EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER) << "the finished game stays finished";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(HubScreens::Visible("Panel_RateGame", "RateItButton"));
    EXPECT_TRUE(Reachable("Panel_GameOver", "RestartButton"));
    // Declining stores nothing, which lets the prompt come back after a later tenth game.
    EXPECT_FALSE(prefs().HasKey(rolvex::prefkeys::kRatedGameVersion));
  }
}

TEST_F(Hub, RatingFromTheGamesPromptOpensThePhonesOwnWayToRate) {
  for (const char* device : {"android", "iphone"}) {
    SCOPED_TRACE(device);
    openedLinks.clear();
    Boot(device);
    prefs().DeleteKey(rolvex::prefkeys::kRatedGameVersion);
    StartGame();
    EndGameAfter(9);
    Click("Panel_RateGame", "RateItButton");
    // The current version is stored as soon as the button is pressed, on both phones.
    EXPECT_EQ(prefs().GetString(rolvex::prefkeys::kRatedGameVersion), rolvex::GameFlow::appVersion);
    // Android opens the store page as a link and asks for no review. The iPhone asks once for the
    // system's review view, launches it, and opens no link.
    if (std::string(device) == "android") {
      ASSERT_EQ(openedLinks.size(), 1u);
      EXPECT_EQ(openedLinks[0], rolvex::RateGameController::StorePageUrl());
      EXPECT_EQ(review->requests(), 0);
    } else {
      EXPECT_TRUE(openedLinks.empty());
      EXPECT_EQ(review->requests(), 1);
      EXPECT_EQ(review->launches(), 1);
    }
    EXPECT_TRUE(Reachable("Panel_GameOver", "RestartButton")) << "the prompt closed onto the game-over screen";
    EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER);
  }
}

TEST_F(Hub, TheTicketTotalShowsOverTheMenusThatDoNotShowItThemselves) {
  ScoreManager::SetTickets(12345);
  // Reads the shared ticket bar afresh on each call, so the same line can follow it as menus open
  // and close.
  const auto bar = [] { return HubScreens::Text("Panel_CurrencyBar", "NumTicketsText").value_or("<hidden>"); };
  EXPECT_EQ(bar(), "<hidden>") << "nothing covers the table during play";
  Click("Panel_HUD", "PauseButton");
  EXPECT_EQ(bar(), engine::ui::FormatN0(12345));
  Click("Panel_Pause", "ResumeButton");
  EXPECT_EQ(bar(), "<hidden>");
  Click("Panel_HUD", "GPButton");
  EXPECT_EQ(bar(), engine::ui::FormatN0(12345));
  Click("Panel_GP", "ResumeButton");
  EXPECT_EQ(bar(), "<hidden>");
  // The reward view shows the total with this game's tickets and the reward credited.
  ScoreManager::SetGamesPlayed(9);
  EndGame(10);  // one score ticket, 25 reward tickets
  ASSERT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME_OVER_REWARD);
  // 12345 with 1 and 25 makes 12371, already credited when the view opens. The total after the
  // resume button is the same, so leaving the view must not pay the reward again.
  EXPECT_EQ(bar(), engine::ui::FormatN0(12345 + 1 + 25));
  // The game-over screen has its own total; the rate prompt over it shows the bar again.
  Click("Panel_GP", "ResumeButton");
  // The count went from 9 to 10 and no rating is stored, so the prompt follows the reward view.
  EXPECT_TRUE(HubScreens::Visible("Panel_RateGame", "RateItButton"));
  EXPECT_EQ(bar(), engine::ui::FormatN0(12345 + 26));
  Click("Panel_RateGame", "NotNowButton");
  EXPECT_EQ(bar(), "<hidden>");
  EXPECT_EQ(Text("Panel_GameOver", "TotalTicketsDataText"), engine::ui::FormatN0(12345 + 26));
}

TEST_F(Hub, ASecondTapWhileTheScreenChangesDoesNothingTwice) {
  ScoreManager::SetGamesPlayed(4);
  EndGame(10);
  int loaded = 0;
  rolvex::LoadManager::instance()->MainGameLoaded.Add([&](const engine::EventArgs&) { ++loaded; });
  // The handlers are called directly because Click can run frames, which would let the screen
  // change between the taps.
  auto* restart = HubScreens::Element("Panel_GameOver", "RestartButton")->GetComponent<rolvex::ButtonViewPresenter>();
  auto* menu = HubScreens::Element("Panel_GameOver", "MainMenuButton")->GetComponent<rolvex::ButtonViewPresenter>();
  // Three taps delivered before the screen has changed: only the first acts.
  restart->OnButtonClicked();
  restart->OnButtonClicked();
  menu->OnButtonClicked();
  ASSERT_TRUE(WaitForPlay());
  // A second restart that got through would have loaded the table twice.
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(engine::GameObject::Find("GameAssets"), nullptr) << "the main menu's tap did not act";
  Frames(2);
  // The menu stack still has its HUD: the menus open as before.
  Click("Panel_HUD", "PauseButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::PAUSE);
}

TEST_F(Hub, APanelThatDoesNotLoadIsLoggedAndLeavesTheGamePlayable) {
  testing_support::TempDir broken;
  // The folder holds one file, a pause panel whose second line names an element that does not
  // exist.
  std::filesystem::create_directories(broken.path() / "UI" / "Anniversary");
  std::ofstream(broken.path() / "UI" / "Anniversary" / "Panel_Pause.xml")
      << "<Object name=\"Panel_Pause\">\n  <PausedViewPresenter ResumeButton=\"Nowhere\"/>\n</Object>\n";
  // Has to be set before Boot. This folder comes ahead of the usual ones, and panels it does not
  // hold still come from those.
  resourceRootsFirst = {broken.path().string()};
  // Starts before Boot so that messages written while the panels load are caught.
  testing_support::LogCapture log;
  Boot("desktop");
  StartGame();
  // The message must give the file and the line, here the second one, where the bad name stands.
  EXPECT_NE(log.Text().find("Panel_Pause.xml line 2"), std::string::npos) << log.Text();

  // Pausing has no panel to show now, so the back key is the way out and must bring back both the
  // play state and the running clock.
  Click("Panel_HUD", "PauseButton");
  PressKey(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Reachable("Panel_HUD", "PauseButton"));
  // The other menus still work, and so does the game.
  Click("Panel_HUD", "GPButton");
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GP_MENU);
  Click("Panel_GP", "ResumeButton");
  ScoreManager::SetGamesPlayed(4);
  EndGame(10);
  EXPECT_TRUE(Reachable("Panel_GameOver", "RestartButton"));
}

TEST_F(Hub, ThePanelsLeaveTheBannersRoomFree) {
  // The upper edge of an element in screen pixels. Screen y grows upwards, so it is the bottom
  // plus the height.
  auto top = [](const char* panel, const char* element) {
    const engine::Rect r = HubScreens::Element(panel, element)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return r.y + r.height;
  };
  // Pixels per layout unit for a layout 960 units high; a 1920-pixel screen gives 2. The banner's
  // height is in layout units, so it is multiplied by this before comparing.
  const float scale = static_cast<float>(engine::Screen::height()) / 960.0f;
  const float hudTop = top("Panel_HUD", "PauseButton"), pauseTitleTop = top("Panel_Pause", "TitleImage");
  rolvex::BannerRoom::Set(rolvex::BannerRoom::kBannerHeight);
  Frames(1);
  const float room = rolvex::BannerRoom::kBannerHeight * scale;
  EXPECT_NEAR(top("Panel_HUD", "PauseButton"), hudTop - room, 1.0f);
  // The pause menu is not open here, yet its title must have moved down too, so that it opens in
  // the right place.
  EXPECT_LT(top("Panel_Pause", "TitleImage"), pauseTitleTop);
  // The room is one setting for the whole program, so it goes back to zero, and the button must
  // return to where it was.
  rolvex::BannerRoom::Set(0.0f);
  Frames(1);
  EXPECT_NEAR(top("Panel_HUD", "PauseButton"), hudTop, 0.5f);
}

TEST_F(Hub, ShareOpensTheGamesWebPageWhereNoSocialAppCanTakeIt) {
  // On the desktop and the iPhone the button once did nothing at all.
  for (const char* device : {"desktop", "iphone", "android"}) {
    SCOPED_TRACE(device);
    Boot(device);
    StartGame();
    // The second game is neither a milestone nor a tenth one, so no reward view or prompt lies
    // over the share button.
    EndGameAfter(1);
    // Cleared right before the press, so the list afterwards holds only what that button opened.
    // The comparison wants exactly one link.
    openedLinks.clear();
    Click("Panel_GameOver", "FacebookButton");
    EXPECT_EQ(openedLinks, std::vector<std::string>{platform::BuildSettings::Get().facebookPageUrl});
  }
}

}  // namespace

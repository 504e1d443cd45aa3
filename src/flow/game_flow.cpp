/*
 * Starts the application and carries the statistics between the save record and the score ledger.
 * Awake registers the event handlers and native messages, Start loads the record, asks for the
 * front end and brings up the online services, and OnDestroy takes the handlers off again. From
 * then on events drive it: a created game or a cloud save refills the ledger through LoadGameData,
 * and a video reward writes it back through SaveGameData.
 */
#include "flow/game_flow.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/focus_navigator.h"
#include "ads/ad_interstitial.h"
#include "flow/load_manager.h"
#include "gameplay/ball_manager.h"
#include "gameplay/main_game.h"
#include "gameplay/maths.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "online/online_settings.h"
#include "online/server_file.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "persistence/theme_items.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/achievements.h"
#include "services/game_center.h"
#include "services/google_play.h"
#include "services/icloud.h"
#include "services/leaderboards.h"
#include "services/native_handler.h"
#include "state/select_sound.h"

namespace rolvex {

namespace {
platform::PreferenceStore& Prefs() { return platform::Platform::prefs(); }

// Stores the value only when the key is absent, so one already set is kept. The guard object lives
// to the end of the function and so covers the write.
void WriteDefault(const std::string& key, int value) {
  const platform::WritingDefaults defaults(Prefs());
  if (!Prefs().HasKey(key)) Prefs().SetInt(key, value);
}
}  // namespace

const std::string& GameFlow::settingsUrl() { return SettingsServerUrl(); }

int GameFlow::GetGameStarts() { return Prefs().GetInt(prefkeys::kGameStarts); }

void GameFlow::Awake() {
  _instance = this;
  myAudioSource = GetComponent<engine::AudioSource>();
  if (engine::GameObject* engineObject = engine::GameObject::Find("GameEngine"))
    loadManager = engineObject->GetComponent<LoadManager>();
  ScreenScale::Measure(engine::Screen::width(), engine::Screen::height());
  IncrementGameStarts();
  AudioSwitch::ReadPreference();
  selectSoundId = SelectSound::Requested.Add([this](const engine::EventArgs&) { PlaySelectSfx(); });
  // Each game scene's creation refills the ledger's totals from the save record, as does a cloud
  // save that won the merge.
  gameCreatedId = MainGame::Created.Add([this](MainGame&) { LoadGameData(); });
  gameStartedId = MainGame::Started.Add([this](MainGame& game) { mainGame = &game; });
  // In play the arrow keys tilt the table and Enter has no button to press: the keys are the game's.
  engine::ui::FocusNavigator::Get().suspended = [] { return GameStateManager::GetGameState() == GAME_STATE::GAME; };
  gameDestroyedId = MainGame::Destroyed.Add([this](MainGame& game) {
    // Clears the pointer only for the game it refers to: if a new game has started before the old
    // one is destroyed, the new one stays.
    if (mainGame == &game) mainGame = nullptr;
  });
  cloudSaveTakenId = NativeHandler::CloudSaveTaken.Add([this](const engine::EventArgs&) { LoadGameData(); });

  RegisterMessage("CloseApplication", [this](const std::string&) { CloseApplication(); });
  RegisterMessage("OnGooglePlaySignedIn", [this](const std::string& arg) { OnGooglePlaySignedIn(arg); });
}

void GameFlow::Start() {
  // A granted video reward is saved at once.
  if (AdInterstitial* ads = AdInterstitial::instance()) {
    // Held as a Ref so that OnDestroy can tell whether the ad object still exists before removing
    // the handler.
    adsRef = engine::Ref<AdInterstitial>(ads);
    videoRewardedId = ads->VideoRewarded.Add([this](const engine::EventArgs&) { SaveGameData(); });
  }
  // The record has to be loaded before LoadGameData below copies it into the ledger.
  SaveLoadManager::instance().LoadData();
  // This only begins the change: its routine waits a frame before any scene work, so the ledger is
  // filled before the front end is built.
  if (loadManager) loadManager->LoadFE(GAME_STATE::FE);
  LoadGameData();
  StartRoutine(GetOnlineSettings());
  WriteDefault(RATE_GAME_NUMGAMES, 20);
  WriteDefault(SHOW_MAINMENU_RATEGAME, 1);
  WriteDefault(USE_ADMOB_BANNER, 1);
  Analytics::Init();
  GameCenter::Init();
  GooglePlay::SignIn(true);
}

void GameFlow::OnDestroy() {
  SelectSound::Requested.Remove(selectSoundId);
  MainGame::Created.Remove(gameCreatedId);
  MainGame::Started.Remove(gameStartedId);
  MainGame::Destroyed.Remove(gameDestroyedId);
  NativeHandler::CloudSaveTaken.Remove(cloudSaveTakenId);
  if (AdInterstitial* ads = adsRef.get()) ads->VideoRewarded.Remove(videoRewardedId);
  Analytics::Shutdown();
  // A newer instance that has already taken the slot is left in place.
  if (_instance == this) _instance = nullptr;
}

void GameFlow::OnApplicationPause(bool paused) {
  // Only the return to the application is handled, here and in the focus callback; going away
  // changes nothing in this class.
  if (!paused) engine::AudioListener::SetPause(false);
}

void GameFlow::OnApplicationFocus(bool focused) {
  if (focused) engine::AudioListener::SetPause(false);
}

void GameFlow::PlaySelectSfx() {
  if (isAudioEnabled && myAudioSource && selectClip) myAudioSource->PlayOneShot(selectClip);
}

// The ledger is the source here and the record is overwritten. Negative games and high score are
// stored as 0, while tickets are copied as they stand.
bool GameFlow::SaveGameData() {
  SaveLoadManager& saves = SaveLoadManager::instance();
  StatVO& stats = saves.gameData().stats;
  stats.tickets = ScoreManager::myTotalTickets;
  stats.gamesplayed = std::max(0, ScoreManager::myGamesPlayed);
  stats.highscore = std::max(0, ScoreManager::myHighScore);
  saves.SaveData("");
  // Taken right after the local write, so the result speaks for the save file alone; the cloud
  // copies are sent even when that write failed.
  const bool written = saves.lastSaveSucceeded();
  ICloud::Save(saves.GetEncryptedData(""));
  GooglePlay::SaveToCloud();
  return written;
}

void GameFlow::LoadGameData() {
  const StatVO& stats = SaveLoadManager::instance().gameData().stats;
  ScoreManager::myTotalTickets = stats.tickets;
  ScoreManager::myGamesPlayed = std::max(0, stats.gamesplayed);
  ScoreManager::myHighScore = std::max(0, stats.highscore);
  // Has to follow the three copies above: a redemption saves, and saving copies the ledger back
  // into the record, so running it earlier would overwrite the loaded totals with old ones.
  for (const std::string& key : ThemeItemKeys()) CheckCloudRedemptions(key);
}

void GameFlow::CheckCloudRedemptions(const std::string& key) {
  GameDataVO& data = SaveLoadManager::instance().gameData();
  // An item whose state reads false is left alone; one that reads true is added again and saved at
  // once.
  if (!data.GetItemState(key)) return;
  data.AddItem(key, true);
  SaveGameData();
}

void GameFlow::IncrementGameStarts() { Prefs().SetInt(prefkeys::kGameStarts, MathS::SaturatingAdd(GetGameStarts(), 1)); }

void GameFlow::CloseApplication() {
  spdlog::info("Closing the application");
  engine::Application::Quit();
}

void GameFlow::OnGooglePlaySignedIn(const std::string& postScoresString) {
  // Parsed as a boolean: surrounding blanks and letter case do not matter.
  std::string text = postScoresString;
  // Traced: "  True\n" becomes "True\n", then "True", then "true". Text of blanks alone is emptied
  // here; the next search then finds nothing, and npos + 1 wraps to 0, a valid position in an
  // empty string.
  text.erase(0, text.find_first_not_of(" \t\r\n"));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  // Taking the character as unsigned char matters, because tolower is undefined for negative
  // values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text != "true") return;
  // With a game loaded, its achievements are checked and the three Android boards posted.
  if (BallManager* balls = engine::FindComponent<BallManager>("BallManager")) {
    Achievements::CheckGameEnd(balls->GetBonusCount());
    Leaderboards::SubmitGooglePlay();
  }
}

engine::Routine GameFlow::GetOnlineSettings() { return OnlineSettings::GetOnlineSettings(); }

void GameFlow::CheckAchievementsPrizes() { Achievements::CheckPrizes(); }

}  // namespace rolvex

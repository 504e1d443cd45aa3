#include "flow/game_flow.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "flow/load_manager.h"
#include "gameplay/ball_manager.h"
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

namespace rolvex {

namespace {
platform::PreferenceStore& Prefs() { return platform::Platform::prefs(); }

void WriteDefault(const std::string& key, int value) {
  if (!Prefs().HasKey(key)) Prefs().SetInt(key, value);
}
}  // namespace

const std::string& GameFlow::settingsUrl() { return SettingsServerUrl(); }
const std::string& GameFlow::secretKey() { return platform::BuildSettings::Get().settingsSecretKey; }

void GameFlow::EnableAudio(bool enabled) {
  Prefs().SetInt(prefkeys::kAudioDisabled, enabled ? 0 : 1);
  isAudioEnabled = enabled;
}

int GameFlow::GetGameStarts() { return Prefs().GetInt(prefkeys::kGameStarts); }

void GameFlow::Awake() {
  _instance = this;
  myAudioSource = GetComponent<engine::AudioSource>();
  if (engine::GameObject* engineObject = engine::GameObject::Find("GameEngine"))
    loadManager = engineObject->GetComponent<LoadManager>();
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  xScaleFactor = static_cast<float>(width) / 640.0f;
  screenWidthOverHeight = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  IncrementGameStarts();
  isAudioEnabled = Prefs().GetInt(prefkeys::kAudioDisabled, 0) == 0;

  RegisterMessage("CloseApplication", [this](const std::string&) { CloseApplication(); });
  RegisterMessage("OnGooglePlaySignedIn", [this](const std::string& arg) { OnGooglePlaySignedIn(arg); });
}

void GameFlow::Start() {
  SaveLoadManager::instance().LoadData();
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
  Analytics::Shutdown();
  if (_instance == this) _instance = nullptr;
}

void GameFlow::OnApplicationPause(bool paused) {
  if (!paused) engine::AudioListener::SetPause(false);
}

void GameFlow::OnApplicationFocus(bool focused) {
  if (focused) engine::AudioListener::SetPause(false);
}

void GameFlow::PlaySelectSfx() {
  if (isAudioEnabled && myAudioSource && selectClip) myAudioSource->PlayOneShot(selectClip);
}

void GameFlow::SaveGameData() {
  SaveLoadManager& saves = SaveLoadManager::instance();
  StatVO& stats = saves.gameData().stats;
  stats.tickets = ScoreManager::myTotalTickets;
  stats.gamesplayed = std::max(0, ScoreManager::myGamesPlayed);
  stats.highscore = std::max(0, ScoreManager::myHighScore);
  saves.SaveData("");
  ICloud::Save(saves.GetEncryptedData(""));
  GooglePlay::SaveToCloud();
}

void GameFlow::LoadGameData() {
  const StatVO& stats = SaveLoadManager::instance().gameData().stats;
  ScoreManager::myTotalTickets = stats.tickets;
  ScoreManager::myGamesPlayed = std::max(0, stats.gamesplayed);
  ScoreManager::myHighScore = std::max(0, stats.highscore);
  for (const std::string& key : ThemeItemKeys()) CheckCloudRedemptions(key);
}

void GameFlow::CheckCloudRedemptions(const std::string& key) {
  GameDataVO& data = SaveLoadManager::instance().gameData();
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
  text.erase(0, text.find_first_not_of(" \t\r\n"));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text != "true") return;
  // The in-game achievements are checked and the three scores posted by the ball manager of a
  // loaded game.
  if (BallManager* balls = engine::FindComponent<BallManager>("BallManager")) {
    balls->SubmitAchievements();
    balls->SubmitGooglePlayLeaderboards();
  }
}

engine::Routine GameFlow::GetOnlineSettings() { return OnlineSettings::GetOnlineSettings(); }

void GameFlow::CheckAchievementsPrizes() { Achievements::CheckPrizes(); }

}  // namespace rolvex

#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace rolvex {

class LoadManager;
class MainGame;

// The spine of the application: starts everything, moves the statistics between the save record
// and the score ledger, owns the audio switch and the select sound, and closes the application.
class GameFlow : public engine::Component {
 public:
  static inline const std::string appVersion = "v. 1.24.0";
  static inline const std::string settingsVersion = "1.24.0";
  static inline const std::string settingsFile = "settings.txt";
  static inline bool isClassic = false;
  static inline float xScaleFactor = 1.0f;
  static inline float screenWidthOverHeight = 0.0f;
  static inline bool isAudioEnabled = false;
  static inline const std::string RATE_GAME_NUMGAMES = "RateGameNumGames";
  static inline const std::string RATED_GAME_VERSION = "RatedGameVersion";
  static inline const std::string SHOW_MAINMENU_RATEGAME = "ShowMainMenuRateGame";
  static inline const std::string USE_ADMOB_BANNER = "UseAdmobBanner";
  static inline const std::string DEFAULT_BANNER_NETWORK = "DefaultBannerNetwork";

  // Deployment settings: the settings server and the digest secret of its files.
  static const std::string& settingsUrl();
  static const std::string& secretKey();

  static GameFlow* instance() { return _instance; }
  static float GetGuiXScale() { return xScaleFactor; }
  static float ScreenWidthOverHeight() { return screenWidthOverHeight; }
  static bool IsAudioEnabled() { return isAudioEnabled; }
  static void EnableAudio(bool enabled);
  static int GetGameStarts();
  // This edition has no purchase that removes the ads.
  static bool GetAdsEnabled() { return true; }

  std::shared_ptr<engine::AudioClip> selectClip;
  engine::AudioSource* myAudioSource = nullptr;
  LoadManager* loadManager = nullptr;
  MainGame* mainGame = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void PlaySelectSfx();
  void SaveGameData();
  void LoadGameData();
  void IncrementGameStarts();
  void CloseApplication();
  void OnGooglePlaySignedIn(const std::string& postScoresString);
  engine::Routine GetOnlineSettings();
  void CheckAchievementsPrizes();
  void CheckCloudRedemptions(const std::string& key);

 private:
  static inline GameFlow* _instance = nullptr;
};

}  // namespace rolvex

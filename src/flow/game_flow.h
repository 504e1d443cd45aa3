#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "persistence/pref_keys.h"
#include "state/audio_switch.h"
#include "state/edition.h"
#include "state/screen_scale.h"

namespace rolvex {

class AdInterstitial;
class LoadManager;
class MainGame;

// The spine of the application: starts everything, moves the statistics between the save record
// and the score ledger, owns the audio switch and the select sound, and closes the application.
class GameFlow : public engine::Component {
 public:
  // The application-wide values live below the flow layer, where every folder can read them; these
  // names stay for the flow layer's own code.
  static inline const std::string& appVersion = Edition::appVersion;
  static inline const std::string& settingsVersion = Edition::settingsVersion;
  static inline const std::string& settingsFile = Edition::settingsFile;
  static inline bool& isClassic = Edition::isClassic;
  static inline float& xScaleFactor = ScreenScale::xScaleFactor;
  static inline float& screenWidthOverHeight = ScreenScale::screenWidthOverHeight;
  static inline bool& isAudioEnabled = AudioSwitch::isAudioEnabled;
  static inline const std::string RATE_GAME_NUMGAMES = prefkeys::kRateGameNumGames;
  static inline const std::string RATED_GAME_VERSION = prefkeys::kRatedGameVersion;
  static inline const std::string SHOW_MAINMENU_RATEGAME = prefkeys::kShowMainMenuRateGame;
  static inline const std::string USE_ADMOB_BANNER = prefkeys::kUseAdmobBanner;
  static inline const std::string DEFAULT_BANNER_NETWORK = prefkeys::kDefaultBannerNetwork;

  // Deployment settings: the settings server and the digest secret of its files.
  static const std::string& settingsUrl();
  static const std::string& secretKey() { return Edition::secretKey(); }

  static GameFlow* instance() { return _instance; }
  static float GetGuiXScale() { return xScaleFactor; }
  static float ScreenWidthOverHeight() { return screenWidthOverHeight; }
  static bool IsAudioEnabled() { return isAudioEnabled; }
  static void EnableAudio(bool enabled) { AudioSwitch::EnableAudio(enabled); }
  static int GetGameStarts();
  static bool GetAdsEnabled() { return Edition::GetAdsEnabled(); }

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
  // Copies the ledger into the save record and writes it and the cloud copies; false when the save
  // file could not be written.
  bool SaveGameData();
  void LoadGameData();
  void IncrementGameStarts();
  void CloseApplication();
  void OnGooglePlaySignedIn(const std::string& postScoresString);
  engine::Routine GetOnlineSettings();
  void CheckAchievementsPrizes();
  void CheckCloudRedemptions(const std::string& key);

 private:
  static inline GameFlow* _instance = nullptr;
  engine::Event<const engine::EventArgs&>::HandlerId selectSoundId = 0;
  engine::Event<const engine::EventArgs&>::HandlerId cloudSaveTakenId = 0;
  engine::Event<const engine::EventArgs&>::HandlerId videoRewardedId = 0;
  engine::Event<MainGame&>::HandlerId gameCreatedId = 0, gameStartedId = 0, gameDestroyedId = 0;
  engine::Ref<AdInterstitial> adsRef;
};

}  // namespace rolvex

#include "services/native_handler.h"

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "engine/game_object.h"
#include "flow/game_flow.h"
#include "flow/game_state_manager.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/game_center.h"
#include "services/google_play.h"
#include "services/native_utilities.h"

namespace rolvex {

void NativeHandler::Awake() {
  _instance = this;
  if (engine::GameObject* engineObject = engine::GameObject::Find("GameEngine"))
    gameFlow = engineObject->GetComponent<GameFlow>();

  RegisterMessage("VideoReward", [this](const std::string&) { VideoReward(); });
  RegisterMessage("VideoRewardPopup", [this](const std::string&) { VideoRewardPopup(); });
  RegisterMessage("GooglePlaySignIn", [this](const std::string&) { GooglePlaySignIn(); });
  RegisterMessage("GooglePlayShowLeaderboards", [this](const std::string&) { GooglePlayShowLeaderboards(); });
  RegisterMessage("GooglePlayShowAchievements", [this](const std::string&) { GooglePlayShowAchievements(); });
  RegisterMessage("GooglePlayCloudLoad", [this](const std::string&) { GooglePlayCloudLoad(); });
  RegisterMessage("FacebookVisitFanpage", [this](const std::string&) { FacebookVisitFanpage(); });
  RegisterMessage("SocialAuthenticate", [this](const std::string&) { SocialAuthenticate(); });
  RegisterMessage("SocialShowLeaderboards", [this](const std::string&) { SocialShowLeaderboards(); });
  RegisterMessage("SocialShowAchievements", [this](const std::string&) { SocialShowAchievements(); });
  RegisterMessage("SocialIssueChallenge", [this](const std::string&) { SocialIssueChallenge(); });
  RegisterMessage("AnalyticsAppTrackingTransparency",
                  [this](const std::string& accept) { AnalyticsAppTrackingTransparency(accept); });
  RegisterMessage("GameUpdateATT", [this](const std::string&) { GameUpdateATT(); });
  RegisterMessage("GoToSettings", [this](const std::string&) { GoToSettings(); });
  RegisterMessage("CloudLoad", [](const std::string& data) { CloudLoad(data); });
}

void NativeHandler::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

namespace {
void SelectSound(GameFlow* flow) {
  if (flow) flow->PlaySelectSfx();
}
}  // namespace

void NativeHandler::VideoReward() {
  if (AdInterstitial* ads = AdInterstitial::instance()) ads->VideoReward();
}

void NativeHandler::VideoRewardPopup() {
  const int tickets =
      platform::Platform::prefs().GetInt(prefkeys::kFreeTicketsVideoReward, AdInterstitial::freeTicketsVideoReward);
  NativeUtilities::ShowAlertDialog("Congratulations!", "You earned " + std::to_string(tickets) + " tickets.",
                                   "NativeHandler", "VideoReward", "");
}

void NativeHandler::GooglePlaySignIn() {
  SelectSound(gameFlow);
  GooglePlay::SignIn(false);
}

void NativeHandler::GooglePlayShowLeaderboards() {
  SelectSound(gameFlow);
  if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER) {
    GooglePlay::ShowLeaderboard(GooglePlay::HighScoreLeaderboardId());
  } else {
    GooglePlay::ShowLeaderboards();
  }
}

void NativeHandler::GooglePlayShowAchievements() {
  SelectSound(gameFlow);
  GooglePlay::ShowAchievements();
}

void NativeHandler::GooglePlayCloudLoad() { GooglePlay::LoadFromCloud(); }

void NativeHandler::FacebookVisitFanpage() {
  SelectSound(gameFlow);
  Analytics::SetUserProperty(Analytics::DIMENSION::FACEBOOK_CLICKER, "True");
  const auto& settings = platform::BuildSettings::Get();
  const std::string& pageId = GameFlow::isClassic ? settings.facebookPageIdClassic : settings.facebookPageId;
  const std::string& pageUrl = GameFlow::isClassic ? settings.facebookPageUrlClassic : settings.facebookPageUrl;
  FacebookHandler::VisitFanpage(settings.Value("facebookAppLinkPrefix") + pageId, pageUrl);
}

void NativeHandler::SocialAuthenticate() {
  SelectSound(gameFlow);
  GameCenter::SignIn(GameStateManager::GetGameState() == GAME_STATE::GAME_OVER);
}

void NativeHandler::SocialShowLeaderboards() {
  SelectSound(gameFlow);
  Analytics::SetUserProperty(Analytics::DIMENSION::LEADERBOARDS_CLICKER, "True");
  if (GameCenter::IsAuthenticated()) GameCenter::ShowLeaderboards();
}

void NativeHandler::SocialShowAchievements() {
  SelectSound(gameFlow);
  Analytics::SetUserProperty(Analytics::DIMENSION::ACHIEVEMENTS_CLICKER, "True");
  if (GameCenter::IsAuthenticated()) GameCenter::ShowAchievements();
}

void NativeHandler::SocialIssueChallenge() {
  SelectSound(gameFlow);
  Analytics::SetUserProperty(Analytics::DIMENSION::CHALLENGES_CLICKER, "True");
  if (GameCenter::IsAuthenticated())
    GameCenter::Challenge(GameCenter::HighScoreLeaderboardId(), ScoreManager::GetHighScore());
}

void NativeHandler::AnalyticsAppTrackingTransparency(const std::string& accept) {
  std::string value;
  if (NativeUtilities::IsATTAuthorized()) {
    value = "Authorized";
  } else if (NativeUtilities::IsATTDenied()) {
    value = "Denied";
  }
  if (!value.empty()) Analytics::LogEventCustom("AppTrackingTransparency", "Authorization", value);
}

void NativeHandler::GameUpdateATT() {
  if (NativeUtilities::IsATTAuthorized() || NativeUtilities::IsATTDenied())
    platform::Platform::prefs().SetInt(prefkeys::kAttReplied, 1);
}

void NativeHandler::GoToSettings() { NativeUtilities::OpenSettings(); }

void NativeHandler::CloudLoad(const std::string& data) {
  if (data.empty()) return;
  auto text = SaveLoadManager::Decrypt(data);
  if (!text) {
    spdlog::warn("Cloud save ignored: it does not decipher");
    return;
  }
  pugi::xml_document doc;
  GameDataVO cloud;
  if (!doc.load_string(text->c_str()) || !SaveLoadManager::FillGameData(doc, cloud)) {
    spdlog::warn("Cloud save ignored: it is not a save document");
    return;
  }
  SaveLoadManager& saves = SaveLoadManager::instance();
  if (saves.gameData().stats.gamesplayed >= cloud.stats.gamesplayed) {
    GooglePlay::SaveToCloud();
    return;
  }
  saves.SaveEncryptedData(data);
  saves.LoadData();
  if (GameFlow* flow = GameFlow::instance()) flow->LoadGameData();
}

}  // namespace rolvex

/*
 * Receives named messages from the native side and turns them into sign-ins, board views,
 * analytics entries and cloud loads. The handlers behind the social buttons play the select sound
 * before they act. Cloud data arrives either as a message or straight from GooglePlay, and both
 * ways end in one merge that compares games played. A winning cloud save replaces the local
 * record, and an event then tells listeners to refresh.
 */
#include "services/native_handler.h"

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "state/game_state_manager.h"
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
#include "state/edition.h"
#include "state/select_sound.h"

namespace rolvex {

void NativeHandler::Awake() {
  _instance = this;

  // The name is the contract with the sender, so a change here must be matched there.
  // "VideoReward", for one, is also the callback that VideoRewardPopup gives to its alert.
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
  // Captures no `this`, because the merge is static and GooglePlay calls it without an instance.
  RegisterMessage("CloudLoad", [](const std::string& data) { CloudLoad(data); });
}

void NativeHandler::OnDestroy() {
  // Cleared only by the current holder, so destroying an older handler after a newer one has
  // awakened leaves the newer one registered.
  if (_instance == this) _instance = nullptr;
}

void NativeHandler::VideoReward() { VideoRewardConfirmed.Invoke(engine::EventArgs::Empty); }

// Grants nothing itself. The amount is read for the text alone; answering the alert sends
// "VideoReward" back to this object, and that raises the confirmation event.
void NativeHandler::VideoRewardPopup() {
  const int tickets =
      platform::Platform::prefs().GetInt(prefkeys::kFreeTicketsVideoReward, prefkeys::kFreeTicketsVideoRewardDefault);
  NativeUtilities::ShowAlertDialog("Congratulations!", "You earned " + std::to_string(tickets) + " tickets.",
                                   "NativeHandler", "VideoReward", "");
}

void NativeHandler::GooglePlaySignIn() {
  SelectSound::Play();
  GooglePlay::SignIn(false);
}

void NativeHandler::GooglePlayShowLeaderboards() {
  SelectSound::Play();
  // After a game the player goes straight to the high-score board; in other states the general
  // view opens.
  if (GameStateManager::GetGameState() == GAME_STATE::GAME_OVER) {
    GooglePlay::ShowLeaderboard(GooglePlay::HighScoreLeaderboardId());
  } else {
    GooglePlay::ShowLeaderboards();
  }
}

void NativeHandler::GooglePlayShowAchievements() {
  SelectSound::Play();
  GooglePlay::ShowAchievements();
}

void NativeHandler::GooglePlayCloudLoad() { GooglePlay::LoadFromCloud(); }

void NativeHandler::FacebookVisitFanpage() {
  SelectSound::Play();
  Analytics::SetUserProperty(Analytics::DIMENSION::FACEBOOK_CLICKER, "True");
  const auto& settings = platform::BuildSettings::Get();
  // The page id and the web address are chosen by the same edition flag, so the app link and its
  // fallback belong to the same edition. OpenUrl picks one of the two.
  const std::string& pageId = Edition::isClassic ? settings.facebookPageIdClassic : settings.facebookPageId;
  const std::string& pageUrl = Edition::isClassic ? settings.facebookPageUrlClassic : settings.facebookPageUrl;
  FacebookHandler::VisitFanpage(settings.Value("facebookAppLinkPrefix") + pageId, pageUrl);
}

void NativeHandler::SocialAuthenticate() {
  SelectSound::Play();
  GameCenter::SignIn(GameStateManager::GetGameState() == GAME_STATE::GAME_OVER);
}

void NativeHandler::SocialShowLeaderboards() {
  SelectSound::Play();
  // Set before the authentication test, so taps by players who are not signed in are counted too.
  Analytics::SetUserProperty(Analytics::DIMENSION::LEADERBOARDS_CLICKER, "True");
  if (GameCenter::IsAuthenticated()) GameCenter::ShowLeaderboards();
}

void NativeHandler::SocialShowAchievements() {
  SelectSound::Play();
  Analytics::SetUserProperty(Analytics::DIMENSION::ACHIEVEMENTS_CLICKER, "True");
  if (GameCenter::IsAuthenticated()) GameCenter::ShowAchievements();
}

void NativeHandler::SocialIssueChallenge() {
  SelectSound::Play();
  Analytics::SetUserProperty(Analytics::DIMENSION::CHALLENGES_CLICKER, "True");
  if (GameCenter::IsAuthenticated())
    GameCenter::Challenge(GameCenter::HighScoreLeaderboardId(), ScoreManager::GetHighScore());
}

void NativeHandler::AnalyticsAppTrackingTransparency(const std::string& accept) {
  // The logged value comes from the current authorization state, not from the message's argument.
  // While the player has not decided, it stays empty and nothing is logged.
  std::string value;
  if (NativeUtilities::IsATTAuthorized()) {
    value = "Authorized";
  } else if (NativeUtilities::IsATTDenied()) {
    value = "Denied";
  }
  if (!value.empty()) Analytics::LogEventCustom("AppTrackingTransparency", "Authorization", value);
}

void NativeHandler::GameUpdateATT() {
  // Either decision counts as a reply; an undecided state leaves the preference as it was.
  if (NativeUtilities::IsATTAuthorized() || NativeUtilities::IsATTDenied())
    platform::Platform::prefs().SetInt(prefkeys::kAttReplied, 1);
}

void NativeHandler::GoToSettings() { NativeUtilities::OpenSettings(); }

void NativeHandler::CloudLoad(const std::string& data) {
  // A snapshot that holds no data yet arrives as an empty text, which is no reason for a warning.
  if (data.empty()) return;
  auto text = SaveLoadManager::Decrypt(data);
  if (!text) {
    spdlog::warn("Cloud save ignored: it does not decipher");
    return;
  }
  pugi::xml_document doc;
  // The cloud text is parsed into a separate object, so a text that fails to decipher or parse
  // leaves the local record untouched.
  GameDataVO cloud;
  if (!doc.load_string(text->c_str()) || !SaveLoadManager::FillGameData(doc, cloud)) {
    spdlog::warn("Cloud save ignored: it is not a save document");
    return;
  }
  SaveLoadManager& saves = SaveLoadManager::instance();
  // A tie keeps the local record: with 10 games on each side the local save is uploaded, and only
  // a cloud save with 11 or more would replace it.
  if (saves.gameData().stats.gamesplayed >= cloud.stats.gamesplayed) {
    GooglePlay::SaveToCloud();
    return;
  }
  // The text is stored as it came, still encrypted, and then loaded. The event is raised last so
  // that listeners find the new record in place.
  saves.SaveEncryptedData(data);
  saves.LoadData();
  CloudSaveTaken.Invoke(engine::EventArgs::Empty);
}

}  // namespace rolvex

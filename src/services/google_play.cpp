/*
 * Runs sign-in, boards, achievements and the cloud snapshot on Android. A successful sign-in
 * starts a cloud load and checks the prize achievements; a manual one also shows the native window
 * and posts the boards. Loading goes through open, read and the hand-over to NativeHandler, saving
 * through open and commit. Each step is started by the callback of the one before, and a status
 * other than success ends the chain. The open callbacks look up the signed-in services again, so a
 * sign-out in between also ends it.
 */
#include "services/google_play.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "services/achievements.h"
#include "services/leaderboards.h"
#include "persistence/save_load_manager.h"
#include "platform/build_settings.h"
#include "platform/platform.h"
#include "platform/android_native_helper.h"
#include "services/native_handler.h"
#include "services/native_utilities.h"

namespace rolvex {

namespace {

using platform::GameServices;

// The services when the app runs on Android; null elsewhere or when the device has none.
GameServices* Services() { return platform::Platform::IsAndroid() ? platform::Platform::gameServices() : nullptr; }

// The services when they may be used for the signed-in player.
GameServices* SignedInServices() { return GooglePlay::IsSignedIn() ? Services() : nullptr; }

void CheckAchievementsPrizes() {
  Achievements::CheckPrizes();
}

// Leaves the unreserved URL characters as they are and turns each other byte into a percent sign
// and two hex digits: "a=b&c" becomes "a%3Db%26c". The loop variable is unsigned so that bytes
// above 127 do not reach the format as negative numbers, which would print more than two digits.
std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

void GooglePlay::SignIn(bool silent) {
  if (!platform::Platform::IsAndroid()) return;
  GameServices* services = Services();
  if (!services) {
    // A device without the services behaves as one whose sign-in fails.
    if (silent) {
      // A silent failure ends without a word to the player, while the manual handler below shows
      // an alert.
      ProcessAuthentication(GameServices::SignInStatus::Failed);
    } else {
      ProcessManualAuthentication(GameServices::SignInStatus::Failed);
    }
    return;
  }
  // The flag given to the service is the opposite of `silent`, and each mode has its own handler,
  // so a result is treated according to how the sign-in was asked for.
  if (silent) {
    services->SignIn(false, [](GameServices::SignInStatus status) { ProcessAuthentication(status); });
  } else {
    services->SignIn(true, [](GameServices::SignInStatus status) { ProcessManualAuthentication(status); });
  }
}

bool GooglePlay::IsSignedIn() {
  GameServices* services = Services();
  return services && services->IsAuthenticated();
}

void GooglePlay::ProcessAuthentication(GameServices::SignInStatus status) {
  if (status != GameServices::SignInStatus::Success) return;
  // This only starts the load. Its result arrives in a later callback, so the prize check on the
  // next line does not wait for the cloud record.
  LoadFromCloud();
  CheckAchievementsPrizes();
}

void GooglePlay::ProcessManualAuthentication(GameServices::SignInStatus status) {
  if (status != GameServices::SignInStatus::Success) {
    NativeUtilities::ShowAlertDialog("Google Play Game Services",
                                     "There was a problem logging into Google Play Game Services.  Please check "
                                     "your internet connection and try again later.");
    return;
  }
  LoadFromCloud();
  // The player asked for this sign-in, so the window opens at once; it picks the logged-in variant
  // from the state at this moment. Posting the boards here brings them up to date with figures
  // reached while signed out.
  ShowWindow();
  Leaderboards::SubmitGooglePlay();
  CheckAchievementsPrizes();
}

void GooglePlay::ShowWindow() {
  if (!platform::Platform::IsAndroid()) return;
  AndroidNativeHelper::AndroidCall(IsSignedIn() ? "_GooglePlayShowLoggedInWindow" : "_GooglePlayShowLoggedOutWindow");
}

void GooglePlay::ShowLeaderboards() {
  if (GameServices* services = SignedInServices()) services->ShowLeaderboards("");
}

void GooglePlay::ShowLeaderboard(const std::string& id) {
  // ShowLeaderboards passes an empty id to the same service call, so without this test a board
  // with no configured id would act as a request for the general view.
  if (id.empty()) return;
  if (GameServices* services = SignedInServices()) services->ShowLeaderboards(id);
}

void GooglePlay::ShowAchievements() {
  if (GameServices* services = SignedInServices()) services->ShowAchievements();
}

void GooglePlay::PostScore(std::int64_t score, const std::string& leaderboardId) {
  GameServices* services = SignedInServices();
  if (!services) return;
  // Tested after the sign-in check, so the warning appears only for a post that would otherwise
  // have been sent.
  if (leaderboardId.empty()) {
    spdlog::warn("Game services: no board id is configured; score {} not posted", score);
    return;
  }
  services->ReportScore(leaderboardId, score, nullptr);
}

void GooglePlay::UnlockAchievement(const std::string& id) {
  GameServices* services = SignedInServices();
  if (!services) return;
  if (id.empty()) {
    spdlog::warn("Game services: an achievement has no configured id; not unlocked");
    return;
  }
  services->UnlockAchievement(id, nullptr);
}

std::string GooglePlay::GetLink(const std::string& bundleId, const std::string& source, const std::string& medium,
                                const std::string& content, const std::string& campaign) {
  if (!platform::Platform::IsAndroid()) return {};
  // The referrer is encoded as one value, so its inner "=" and "&" become %3D and %26 and do not
  // split the outer query. A source of "menu" gives "&referrer=utm_source%3Dmenu%26utm_medium" and
  // so on.
  return "market://details?id=" + bundleId + "&referrer=" +
         PercentEncoded("utm_source=" + source + "&utm_medium=" + medium + "&utm_content=" + content +
                        "&utm_campaign=" + campaign);
}

const std::string& GooglePlay::HighScoreLeaderboardId() {
  return platform::BuildSettings::Get().googlePlayLeaderboardHighScore;
}
const std::string& GooglePlay::TicketsLeaderboardId() { return platform::BuildSettings::Get().googlePlayLeaderboardTickets; }
const std::string& GooglePlay::GamesLeaderboardId() { return platform::BuildSettings::Get().googlePlayLeaderboardGames; }

// Only opens the snapshot; the save text is fetched when the open succeeds.
void GooglePlay::SaveToCloud() {
  GameServices* services = SignedInServices();
  if (!services) return;
  services->OpenSnapshot(currentSaveName, GameServices::DataSource::ReadCacheOrNetwork,
                         GameServices::ConflictPolicy::UseOriginal,
                         [](Status status, Snapshot game) { OnSavedGameOpenedToSave(status, game); });
}

// A load can end in a save: when the local record has at least as many games played, CloudLoad
// calls SaveToCloud.
void GooglePlay::LoadFromCloud() {
  GameServices* services = SignedInServices();
  if (!services) return;
  services->OpenSnapshot(currentSaveName, GameServices::DataSource::ReadCacheOrNetwork,
                         GameServices::ConflictPolicy::UseOriginal,
                         [](Status status, Snapshot game) { OnSavedGameOpened(status, game); });
}

void GooglePlay::OnSavedGameOpenedToSave(Status status, const Snapshot& game) {
  if (status != Status::Success) return;
  GameServices* services = SignedInServices();
  if (!services) return;
  // The text of the record as it is now, not as it was when the open was asked for.
  const std::string text = SaveLoadManager::instance().GetEncryptedData("");
  // Committing an empty text would replace the cloud copy with nothing.
  if (text.empty()) return;
  services->CommitSnapshot(game, std::vector<std::uint8_t>(text.begin(), text.end()),
                           [](Status written) { OnSavedGameDataWritten(written); });
}

void GooglePlay::OnSavedGameOpened(Status status, const Snapshot& game) {
  if (status != Status::Success) return;
  GameServices* services = SignedInServices();
  if (!services) return;
  services->ReadSnapshot(game, [](Status read, std::vector<std::uint8_t> data) { OnSavedGameDataRead(read, data); });
}

void GooglePlay::OnSavedGameDataRead(Status status, const std::vector<std::uint8_t>& savedData) {
  if (status != Status::Success) return;
  // The bytes are passed on unchanged, still encrypted. CloudLoad decides whether they replace the
  // local record, and it ignores an empty text.
  NativeHandler::CloudLoad(std::string(savedData.begin(), savedData.end()));
}

// Ends the save chain; nothing depends on whether the write succeeded.
void GooglePlay::OnSavedGameDataWritten(Status) {}

}  // namespace rolvex

#include "services/google_play.h"

#include <spdlog/spdlog.h>

#include "platform/platform.h"
#include "services/android_native_helper.h"
#include "services/native_utilities.h"

namespace rolvex {

namespace {
bool signedIn = false;
}

void GooglePlay::SignIn(bool silent) {
  if (!platform::Platform::IsAndroid()) return;
  // No game-services client is linked into this build, so authentication fails.
  const bool success = false;
  if (silent) {
    ProcessAuthentication(success);
  } else {
    ProcessManualAuthentication(success);
  }
}

bool GooglePlay::IsSignedIn() { return platform::Platform::IsAndroid() && signedIn; }

void GooglePlay::ProcessAuthentication(bool success) {
  signedIn = success;
  if (!success) return;
  LoadFromCloud();
  CheckAchievementsPrizes();
}

void GooglePlay::ProcessManualAuthentication(bool success) {
  signedIn = success;
  if (!success) {
    NativeUtilities::ShowAlertDialog("Google Play Game Services",
                                     "There was a problem logging into Google Play Game Services.  Please check "
                                     "your internet connection and try again later.");
    return;
  }
  LoadFromCloud();
  ShowWindow();
  CheckAchievementsPrizes();
}

void GooglePlay::ShowWindow() {
  if (!platform::Platform::IsAndroid()) return;
  AndroidNativeHelper::AndroidCall(IsSignedIn() ? "_GooglePlayShowLoggedInWindow" : "_GooglePlayShowLoggedOutWindow");
}

void GooglePlay::ShowLeaderboards() {
  if (!IsSignedIn()) return;
}

void GooglePlay::ShowHighScoreLeaderboard() {
  if (!IsSignedIn()) return;
}

void GooglePlay::ShowAchievements() {
  if (!IsSignedIn()) return;
}

void GooglePlay::SaveToCloud() {
  if (!IsSignedIn()) return;
}

void GooglePlay::LoadFromCloud() {
  if (!IsSignedIn()) return;
}

void GooglePlay::PostScores(long long highScore, long long tickets, long long gamesPlayed) {
  if (!IsSignedIn()) return;
}

void GooglePlay::CheckGameEndAchievements() {
  if (!IsSignedIn()) return;
}

void GooglePlay::CheckAchievementsPrizes() {
  if (!IsSignedIn()) return;
}

}  // namespace rolvex

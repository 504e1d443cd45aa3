#include "services/game_center.h"

#include "platform/platform.h"
#include "services/native_utilities.h"

namespace rolvex {

void GameCenter::Init() {
  if (!platform::Platform::IsIPhone()) return;
  // No game-services client is linked into this build: the local player stays unauthenticated.
}

void GameCenter::SignIn(bool isGameOver) {
  if (!platform::Platform::IsIPhone()) return;
  NativeUtilities::ShowAlertDialog("Game Center",
                                   "Could not sign into Game Center. Please check your internet connection or try "
                                   "signing into the Game Center application.");
}

bool GameCenter::IsAuthenticated() { return false; }

void GameCenter::SubmitHighScore(long long highScore) {
  if (!platform::Platform::IsIPhone() || !IsAuthenticated()) return;
}

void GameCenter::ShowLeaderboards() {
  if (!IsAuthenticated()) return;
}

void GameCenter::ShowAchievements() {
  if (!IsAuthenticated()) return;
}

void GameCenter::ChallengeHighScore() {
  if (!IsAuthenticated()) return;
}

}  // namespace rolvex

#pragma once

#include <string>

namespace rolvex {

// The Android game services: sign-in, boards, achievements and the cloud snapshot.
// Every operation returns at once off Android.
class GooglePlay {
 public:
  static inline const std::string currentSaveName = "snapshot";

  static void SignIn(bool silent);
  static bool IsSignedIn();
  static void ShowWindow();
  static void ShowLeaderboards();
  static void ShowHighScoreLeaderboard();
  static void ShowAchievements();
  static void SaveToCloud();
  static void LoadFromCloud();
  static void CheckAchievementsPrizes();
  // The three boards: high score, the game's tickets, games played.
  static void PostScores(long long highScore, long long tickets, long long gamesPlayed);
  static void CheckGameEndAchievements();

  static void ProcessAuthentication(bool success);
  static void ProcessManualAuthentication(bool success);
};

}  // namespace rolvex

#pragma once

namespace rolvex {

// The iOS game services. Acts only on iOS.
class GameCenter {
 public:
  static void Init();
  static void SignIn(bool isGameOver);
  static bool IsAuthenticated();
  static void ShowLeaderboards();
  static void ShowAchievements();
  static void ChallengeHighScore();
  // Posts the high score, then the chain of the other boards.
  static void SubmitHighScore(long long highScore);
};

}  // namespace rolvex

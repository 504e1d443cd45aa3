#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rolvex {

// The iOS game services. Acts only on iOS, and only for an authenticated local player where stated;
// results arrive later on the main thread.
class GameCenter {
 public:
  using ResultCallback = std::function<void(bool success)>;

  // Authenticates the local player; on success runs the prize-achievement check.
  static void Init();
  static void SignIn(bool isGameOver);
  static bool IsAuthenticated();
  static void ShowWindow(bool isGameOver);
  static void ShowLeaderboards();
  static void ShowAchievements();
  static void Challenge(const std::string& id, std::int64_t score);

  // Reports `val` and calls `callback` with the result. When skipped (not iOS, not authenticated) the
  // callback never runs.
  static void SubmitScore(const std::string& leaderboardId, std::int64_t val, ResultCallback callback);
  // For a board that sums: the player's current entry on it (0 when none) plus `val` is posted. Skipped
  // like SubmitScore.
  static void SubmitLifetimeScore(const std::string& leaderboardId, std::int64_t val, ResultCallback callback);
  // Logs the unlock to analytics on every platform, then reports the achievement as 100 % complete.
  static void SubmitAchievement(const std::string& id);

  // Board ids: the edition's prefix followed by the board's name.
  static std::string HighScoreLeaderboardId();
  static std::string TicketsLeaderboardId();
  static std::string GamesLeaderboardId();
  static std::string LifetimeScoreLeaderboardId();
  static std::string LifetimeTicketsLeaderboardId();
};

}  // namespace rolvex

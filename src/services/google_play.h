#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_services.h"

namespace rolvex {

// The Android game services: sign-in, boards, achievements and the cloud snapshot. Every operation
// returns at once off Android, and the posting, viewing and snapshot operations also while the player
// is not signed in. Results arrive later on the main thread.
class GooglePlay {
 public:
  using Status = platform::GameServices::RequestStatus;
  using Snapshot = platform::GameServices::Snapshot;

  static inline const std::string currentSaveName = "snapshot";

  static void SignIn(bool silent);
  static bool IsSignedIn();
  static void ShowWindow();
  static void ShowLeaderboards();
  static void ShowLeaderboard(const std::string& id);
  static void ShowAchievements();
  // Results are ignored; a failed post is not retried.
  static void PostScore(std::int64_t score, const std::string& leaderboardId);
  static void UnlockAchievement(const std::string& id);
  static std::string GetLink(const std::string& bundleId, const std::string& source, const std::string& medium,
                             const std::string& content, const std::string& campaign);

  // The board ids of the app's game-services configuration.
  static const std::string& HighScoreLeaderboardId();
  static const std::string& TicketsLeaderboardId();
  static const std::string& GamesLeaderboardId();

  // Cloud save: the snapshot mirrors the local save text.
  static void SaveToCloud();
  static void LoadFromCloud();
  static void OnSavedGameOpenedToSave(Status status, const Snapshot& game);
  static void OnSavedGameOpened(Status status, const Snapshot& game);
  static void OnSavedGameDataRead(Status status, const std::vector<std::uint8_t>& savedData);
  static void OnSavedGameDataWritten(Status status);

  static void ProcessAuthentication(platform::GameServices::SignInStatus status);
  static void ProcessManualAuthentication(platform::GameServices::SignInStatus status);
};

}  // namespace rolvex

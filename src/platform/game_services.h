#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The platform's game services for one local player: sign-in, leaderboards, achievements and saved
// games. The Android services and Game Center both fit this shape; a device has one of them.
//
// Every operation completes asynchronously: its callback runs later, on the main thread, never from
// inside the call. A callback may be empty.
class GameServices {
 public:
  enum class SignInStatus { Success, Canceled, Failed };
  enum class RequestStatus { Success, NotAuthenticated, BadInput, Failed };
  // Where an open reads the snapshot from.
  enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
  // Which version wins when two versions of a snapshot conflict.
  enum class ConflictPolicy { UseOriginal, UseMostRecentlySaved };

  // An opened snapshot; valid for one read or one commit.
  struct Snapshot {
    std::string name;
    std::uint64_t token = 0;
  };

  using SignInCallback = std::function<void(SignInStatus)>;
  using ResultCallback = std::function<void(bool success)>;
  using ScoresCallback = std::function<void(RequestStatus, std::vector<std::int64_t> scores)>;
  using OpenCallback = std::function<void(RequestStatus, Snapshot)>;
  using ReadCallback = std::function<void(RequestStatus, std::vector<std::uint8_t> data)>;
  using CommitCallback = std::function<void(RequestStatus)>;

  virtual ~GameServices() = default;

  // Silent sign-in never shows anything and fails when the player has not signed in before;
  // interactive sign-in may ask the player.
  virtual void SignIn(bool interactive, SignInCallback done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // "" while nobody is signed in.
  virtual std::string LocalPlayerId() const = 0;

  virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, ResultCallback done) = 0;
  // The scores of the given players on a board, in the board's order (best first).
  virtual void LoadScores(const std::string& leaderboardId, const std::vector<std::string>& playerIds,
                          ScoresCallback done) = 0;
  // Reports the achievement as 100 % complete.
  virtual void UnlockAchievement(const std::string& achievementId, ResultCallback done) = 0;

  // The services' own views; an empty id shows every board.
  virtual void ShowLeaderboards(const std::string& leaderboardId) = 0;
  virtual void ShowAchievements() = 0;

  // Saved games: open by name (made empty on first open), then read or commit the opened snapshot.
  // A commit replaces the whole content and sets no description, played time or cover image.
  virtual void OpenSnapshot(const std::string& name, DataSource source, ConflictPolicy policy,
                            OpenCallback done) = 0;
  virtual void ReadSnapshot(const Snapshot& snapshot, ReadCallback done) = 0;
  virtual void CommitSnapshot(const Snapshot& snapshot, std::vector<std::uint8_t> data, CommitCallback done) = 0;
};

}  // namespace platform

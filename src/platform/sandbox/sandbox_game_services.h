#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/game_services.h"

namespace platform {

// Stands in for the phone's game services on the desktop with one local player account kept in an
// SQLite file (game-services.db in the data directory), so a tester can look at what the game sent:
//
//   account               the one player (created when the file is made; delete the row to be signed out)
//   leaderboard_entries   the player's entry per board: the best score posted, as a real service keeps it
//   score_history         every score posted, in order
//   achievements          each unlocked achievement, when it was first unlocked and how often it was reported
//   snapshots             saved games by name, with their bytes
//
// Silent sign-in succeeds while the account row exists; interactive sign-in creates it again when it is
// missing. Work is done at the call; the result is handed to `post`, which runs it on the main thread in a
// later frame. An unusable file leaves the services unavailable: every sign-in fails, and it is logged.
class SandboxGameServices final : public GameServices {
 public:
  using Post = std::function<void(std::function<void()>)>;

  SandboxGameServices(std::filesystem::path file, Post post);
  ~SandboxGameServices() override;
  SandboxGameServices(const SandboxGameServices&) = delete;
  SandboxGameServices& operator=(const SandboxGameServices&) = delete;

  bool IsUsable() const { return database_ != nullptr; }

  void SignIn(bool interactive, SignInCallback done) override;
  bool IsAuthenticated() const override { return !playerId_.empty(); }
  std::string LocalPlayerId() const override { return playerId_; }
  void ReportScore(const std::string& leaderboardId, std::int64_t score, ResultCallback done) override;
  void LoadScores(const std::string& leaderboardId, const std::vector<std::string>& playerIds,
                  ScoresCallback done) override;
  void UnlockAchievement(const std::string& achievementId, ResultCallback done) override;
  void ShowLeaderboards(const std::string& leaderboardId) override;
  void ShowAchievements() override;
  void OpenSnapshot(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) override;
  void ReadSnapshot(const Snapshot& snapshot, ReadCallback done) override;
  void CommitSnapshot(const Snapshot& snapshot, std::vector<std::uint8_t> data, CommitCallback done) override;

 private:
  class Database;

  void Later(std::function<void()> work);
  // The name of an opened snapshot, which closes with this use; "" for a handle that is not open.
  std::string TakeOpenSnapshot(const Snapshot& snapshot);

  std::filesystem::path file_;
  Post post_;
  std::unique_ptr<Database> database_;
  std::string playerId_;  // set once a sign-in has been reported
  std::uint64_t nextToken_ = 1;
  std::map<std::uint64_t, std::string> openSnapshots_;
};

}  // namespace platform

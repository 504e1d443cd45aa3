/*
 * Plays the game services for tests: calls are recorded at once, and those with a callback queue a
 * result that runs when the test completes it. The outcome is taken from the script fields at the
 * time of the call, so changing a field later affects only later calls. Saved content lives in one
 * string, which a successful commit overwrites and a read copies, whatever the snapshot's name.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_services.h"

namespace testing_support {

// Game services whose answers a test sets and whose calls it reads back. Results wait in a queue until
// the test completes them (CompleteNext / CompleteAll), so the asynchronous order is visible.
class FakeGameServices final : public platform::GameServices {
 public:
  struct Post {
    std::string board;
    std::int64_t score;
    bool operator==(const Post&) const = default;
  };

  // ---- script ----
  bool silentSignInSucceeds = true;
  bool interactiveSignInSucceeds = true;
  bool reportsSucceed = true;
  std::string playerId = "player-1";
  std::map<std::string, std::vector<std::int64_t>> boardScores;  // what LoadScores answers, by board
  RequestStatus openStatus = RequestStatus::Success;
  RequestStatus readStatus = RequestStatus::Success;
  RequestStatus commitStatus = RequestStatus::Success;
  std::string snapshot;  // the stored snapshot's content

  // ---- record ----
  std::vector<bool> signIns;  // interactive flag of each sign-in
  std::vector<Post> posts;
  std::vector<std::string> unlocks;
  std::vector<std::vector<std::string>> scoreQueries;  // player ids of each LoadScores
  std::vector<std::string> views;                      // "boards:<id>" or "achievements"
  std::vector<std::string> opens;                      // snapshot names
  std::vector<std::pair<DataSource, ConflictPolicy>> openModes;
  std::vector<std::string> commits;                    // committed contents
  int reads = 0;

  // Changes the state without a record or callback. A sign-in result still waiting will overwrite
  // it when it runs.
  void SetSignedIn(bool signedIn) { authenticated_ = signedIn; }

  // Runs the oldest waiting result; false when none waits.
  bool CompleteNext() {
    if (pending_.empty()) return false;
    // Removed from the queue before it runs, since a result may queue further results or complete
    // the next one itself.
    auto next = std::move(pending_.front());
    pending_.pop_front();
    next();
    return true;
  }
  // Runs results until none waits, including those the results themselves cause.
  int CompleteAll() {
    // Results queued along the way count too: one waiting result that causes another gives 2.
    int n = 0;
    while (CompleteNext()) ++n;
    return n;
  }
  std::size_t waiting() const { return pending_.size(); }

  void SignIn(bool interactive, SignInCallback done) override {
    signIns.push_back(interactive);
    const bool ok = interactive ? interactiveSignInSucceeds : silentSignInSucceeds;
    Later([this, ok, done] {
      // Changes only on completion, so IsAuthenticated keeps its old answer while the sign-in
      // waits. A failed sign-in also clears an earlier signed-in state.
      authenticated_ = ok;
      if (done) done(ok ? SignInStatus::Success : SignInStatus::Failed);
    });
  }
  bool IsAuthenticated() const override { return authenticated_; }
  std::string LocalPlayerId() const override { return authenticated_ ? playerId : ""; }

  void ReportScore(const std::string& leaderboardId, std::int64_t score, ResultCallback done) override {
    posts.push_back({leaderboardId, score});
    const bool ok = reportsSucceed;
    Later([ok, done] {
      // A null callback is allowed; its result still takes a place in the queue and counts as
      // waiting.
      if (done) done(ok);
    });
  }
  void LoadScores(const std::string& leaderboardId, const std::vector<std::string>& playerIds,
                  ScoresCallback done) override {
    scoreQueries.push_back(playerIds);
    // The player ids are recorded but do not filter the scores. A board with no entry answers with
    // an empty list, still as a success.
    auto scores = boardScores[leaderboardId];
    Later([scores, done] {
      if (done) done(RequestStatus::Success, scores);
    });
  }
  void UnlockAchievement(const std::string& achievementId, ResultCallback done) override {
    unlocks.push_back(achievementId);
    Later([done] {
      // Succeeds whatever reportsSucceed says; that flag governs score reports alone.
      if (done) done(true);
    });
  }
  void ShowLeaderboards(const std::string& leaderboardId) override { views.push_back("boards:" + leaderboardId); }
  void ShowAchievements() override { views.push_back("achievements"); }

  void OpenSnapshot(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) override {
    opens.push_back(name);
    openModes.emplace_back(source, policy);
    const RequestStatus status = openStatus;
    Later([status, name, done] {
      // The snapshot is passed even with a failing status, so the status alone tells whether the
      // opening worked.
      if (done) done(status, Snapshot{name, 1});
    });
  }
  void ReadSnapshot(const Snapshot&, ReadCallback done) override {
    ++reads;
    const RequestStatus status = readStatus;
    // Copied at the call: if a read starts on "a" and "b" is committed before it completes, the
    // read still delivers "a".
    std::vector<std::uint8_t> bytes(snapshot.begin(), snapshot.end());
    Later([status, bytes, done] {
      if (done) done(status, bytes);
    });
  }
  void CommitSnapshot(const Snapshot&, std::vector<std::uint8_t> data, CommitCallback done) override {
    const std::string text(data.begin(), data.end());
    commits.push_back(text);
    const RequestStatus status = commitStatus;
    // Stored at once, not on completion, so a read made right after the commit sees the new
    // content. A failing commit is still listed in commits but leaves the stored content alone.
    if (status == RequestStatus::Success) snapshot = text;
    Later([status, done] {
      if (done) done(status);
    });
  }

 private:
  void Later(std::function<void()> result) { pending_.push_back(std::move(result)); }

  bool authenticated_ = false;
  std::deque<std::function<void()>> pending_;
};

}  // namespace testing_support

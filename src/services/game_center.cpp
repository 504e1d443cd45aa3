/*
 * Reaches the platform's game services on iOS for sign-in, boards and achievements. Viewing,
 * posting and unlocking go through one lookup that gives null off iOS, without services or without
 * an authenticated player, and the service call is then skipped. Score posts pass their outcome to
 * a callback, from which a caller can start its next post; the lifetime variant first loads the
 * board's entry and then uses the plain post.
 */
#include "services/game_center.h"

#include <spdlog/spdlog.h>

#include "services/achievements.h"
#include "state/edition.h"
#include "online/analytics.h"
#include "platform/build_settings.h"
#include "platform/game_services.h"
#include "platform/platform.h"
#include "services/native_utilities.h"

namespace rolvex {

namespace {

using platform::GameServices;

GameServices* Services() { return platform::Platform::IsIPhone() ? platform::Platform::gameServices() : nullptr; }

// Looked up afresh by each operation, because the player's authentication can change between calls
// and before a callback arrives.
GameServices* AuthenticatedServices() {
  GameServices* services = Services();
  return services && services->IsAuthenticated() ? services : nullptr;
}

// The editions differ in board names as well as prefixes. "Tickets" after the classic prefix is
// the lifetime board, while after the other prefix it is the single-game board, so the two names
// of a pair must not be swapped.
std::string BoardId(const char* anniversaryName, const char* classicName) {
  const auto& settings = platform::BuildSettings::Get();
  return Edition::isClassic ? settings.gameCenterPrefixClassic + classicName
                             : settings.gameCenterPrefix + anniversaryName;
}

}  // namespace

void GameCenter::Init() {
  GameServices* services = Services();
  if (!services) return;
  // Silent: a player who has not signed in to Game Center on the device stays signed out, and the
  // game-services button tells them where to sign in.
  services->SignIn(false, [](GameServices::SignInStatus status) {
    // The prize check waits for success because Game Center unlocks are skipped while no player is
    // authenticated.
    if (status != GameServices::SignInStatus::Success) return;
    Achievements::CheckPrizes();
  });
}

void GameCenter::SignIn(bool isGameOver) {
  if (!platform::Platform::IsIPhone()) return;
  // The game cannot bring Game Center's own sign-in back once the player dismissed it; a player who is
  // signed in has nothing to be told.
  if (IsAuthenticated()) return;
  NativeUtilities::ShowAlertDialog("Game Center",
                                   "Could not sign into Game Center. Please check your internet connection or try "
                                   "signing into the Game Center application.");
}

bool GameCenter::IsAuthenticated() { return AuthenticatedServices() != nullptr; }

void GameCenter::ShowWindow(bool isGameOver) {}

void GameCenter::ShowLeaderboards() {
  if (GameServices* services = AuthenticatedServices()) services->ShowLeaderboards("");
}

void GameCenter::ShowAchievements() {
  if (GameServices* services = AuthenticatedServices()) services->ShowAchievements();
}

void GameCenter::Challenge(const std::string& id, std::int64_t score) {}

void GameCenter::SubmitScore(const std::string& leaderboardId, std::int64_t val, ResultCallback callback) {
  GameServices* services = AuthenticatedServices();
  if (!services) return;
  services->ReportScore(leaderboardId, val, [callback = std::move(callback)](bool success) {
    // The callback may be empty, and calling an empty std::function throws.
    if (callback) callback(success);
  });
}

void GameCenter::SubmitLifetimeScore(const std::string& leaderboardId, std::int64_t val, ResultCallback callback) {
  GameServices* services = AuthenticatedServices();
  if (!services) return;
  services->LoadScores(leaderboardId, {services->LocalPlayerId()},
                       [leaderboardId, val, callback = std::move(callback)](GameServices::RequestStatus,
                                                                            std::vector<std::int64_t> scores) {
                         // With an entry of 1200 and a `val` of 300 the board is sent 1500; with
                         // no entry it is sent 300.
                         const std::int64_t current = scores.empty() ? 0 : scores.front();
                         // This looks the services up again, so if the player is no longer
                         // authenticated when the scores arrive, nothing is posted and the
                         // callback does not run.
                         SubmitScore(leaderboardId, current + val, callback);
                       });
}

void GameCenter::SubmitAchievement(const std::string& id) {
  // Keeps what follows the last dot: "a.b.OnFire" is logged as "OnFire". Without a dot, npos + 1
  // wraps to 0 and the whole id is logged.
  Analytics::LogUnlockAchievement(id.substr(id.find_last_of('.') + 1));
  GameServices* services = AuthenticatedServices();
  if (!services) return;
  services->UnlockAchievement(id, nullptr);
}

std::string GameCenter::HighScoreLeaderboardId() { return BoardId("HighScore", "HighScore"); }
std::string GameCenter::TicketsLeaderboardId() { return BoardId("Tickets", "SingleGameTickets"); }
std::string GameCenter::GamesLeaderboardId() { return BoardId("Games", "Games"); }
std::string GameCenter::LifetimeScoreLeaderboardId() { return BoardId("ScoreTotal", "Score"); }
std::string GameCenter::LifetimeTicketsLeaderboardId() { return BoardId("TicketsTotal", "Tickets"); }

}  // namespace rolvex

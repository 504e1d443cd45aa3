/*
 * Posts the ledger's figures to both services. The Android boards are posted independently, one
 * after another, while the Game Center boards form a chain in which each completion callback
 * starts the next post.
 */
#include "services/leaderboards.h"

#include "gameplay/score_manager.h"
#include "services/game_center.h"
#include "services/google_play.h"

namespace rolvex {

void Leaderboards::SubmitGooglePlay() {
  GooglePlay::PostScore(ScoreManager::GetHighScore(), GooglePlay::HighScoreLeaderboardId());
  GooglePlay::PostScore(ScoreManager::GetCurrentGameTickets(), GooglePlay::TicketsLeaderboardId());
  GooglePlay::PostScore(ScoreManager::GetGamesPlayed(), GooglePlay::GamesLeaderboardId());
}

void Leaderboards::SubmitGameCenter() {
  // Copied once at the start, because the later steps run from callbacks when the ledger may
  // already have changed.
  postedGame = PostedGame{ScoreManager::GetHighScore(), ScoreManager::GetCurrentGameTickets(),
                          ScoreManager::GetGamesPlayed(), ScoreManager::GetScore()};
  GameCenter::SubmitScore(GameCenter::HighScoreLeaderboardId(), postedGame.highScore, SubmitTickets);
}

// A failed post still continues the chain, but a skipped one does not: SubmitScore never runs the
// callback without an authenticated player.
void Leaderboards::SubmitTickets(bool) {
  GameCenter::SubmitScore(GameCenter::TicketsLeaderboardId(), postedGame.tickets, SubmitGames);
}

void Leaderboards::SubmitGames(bool) {
  GameCenter::SubmitScore(GameCenter::GamesLeaderboardId(), postedGame.gamesPlayed, SubmitLifetimeScore);
}

void Leaderboards::SubmitLifetimeScore(bool) {
  GameCenter::SubmitLifetimeScore(GameCenter::LifetimeScoreLeaderboardId(), postedGame.score, SubmitLifetimeTickets);
}

// The same ticket figure goes to two boards: 40 tickets are posted as 40 on the single-game board
// and raise a lifetime entry of 500 to 540.
void Leaderboards::SubmitLifetimeTickets(bool) {
  GameCenter::SubmitLifetimeScore(GameCenter::LifetimeTicketsLeaderboardId(), postedGame.tickets, Done);
}

void Leaderboards::Done(bool) {}

}  // namespace rolvex

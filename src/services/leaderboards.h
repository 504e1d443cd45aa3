#pragma once

#include <cstdint>

namespace rolvex {

// Posting the ledger's figures to the game services' boards, at the end of a game and after a
// sign-in.
class Leaderboards {
 public:
  // The three Android boards: high score, this game's tickets, games played.
  static void SubmitGooglePlay();
  // The Game Center boards, posted in a chain: each post's completion starts the next, whatever its
  // result. The chain posts the values of the game that started it, even when the player has moved
  // on to the next game by then.
  static void SubmitGameCenter();

 private:
  static void SubmitTickets(bool result);
  static void SubmitGames(bool result);
  static void SubmitLifetimeScore(bool result);
  static void SubmitLifetimeTickets(bool result);
  static void Done(bool result);

  // The ended game's values that the chain posts.
  struct PostedGame {
    std::int64_t highScore, tickets, gamesPlayed, score;
  };
  static inline PostedGame postedGame{0, 0, 0, 0};
};

}  // namespace rolvex

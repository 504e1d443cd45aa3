#pragma once

#include <cstdint>

namespace rolvex {

// The figures of the game being played and the lifetime totals they feed, with one owner for the
// whole process. A new game resets its own part in one place, StartNewGame(); the score ledger's
// names read and write these fields.
struct RunningGame {
  // This game.
  std::int32_t score = 0;
  // Score tickets, bonus-icon tickets and a games-played reward.
  std::int32_t tickets = 0;
  std::int32_t multiplier = 1;
  // Every counted ball hit a bonus, or went into a 50-point or a 100-point hole.
  bool perfectBonus = false;
  bool perfect50 = false;
  bool perfect100 = false;
  // The last ball has been counted; the end of the game is under way.
  bool lastBallRegistered = false;
  // The game reached a games-played milestone, whose reward is part of its credit.
  bool rewardDue = false;

  // The last finished game's credit, kept until the next game ends.
  std::int32_t finalTickets = 0;

  // Lifetime.
  std::int32_t gamesPlayed = 0;
  std::int32_t totalTickets = 0;
  std::int32_t highScore = 0;

  bool AnyPerfect() const { return perfectBonus || perfect50 || perfect100; }
  void StartNewGame();
  // Back to the values of a process start (tests and tools).
  void ResetAll() { *this = RunningGame{}; }

  static RunningGame current;
};

}  // namespace rolvex

/*
 * Holds the process-wide record; a new game leaves finalTickets and the lifetime totals untouched.
 */
#include "gameplay/running_game.h"

namespace rolvex {

constinit RunningGame RunningGame::current{};

void RunningGame::StartNewGame() {
  score = 0;
  tickets = 0;
  multiplier = 1;
  perfectBonus = perfect50 = perfect100 = false;
  lastBallRegistered = false;
  rewardDue = false;
}

}  // namespace rolvex

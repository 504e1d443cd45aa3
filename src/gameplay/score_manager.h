#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "gameplay/maths.h"
#include "gameplay/running_game.h"

namespace rolvex {

class Scoreboard;

// The process-wide ledger of points and tickets: the running game's score, multiplier and tickets,
// and the lifetime balance, games played and high score.
class ScoreManager : public engine::Component {
 public:
  static constexpr std::int32_t kMaxMultiplier = 9;

  void Awake() override;

  // Component operations (callers find the component on "GameEngine").
  void AddScore(std::int32_t score);
  void AddGamesPlayed();
  void ExitBackend();

  static std::int32_t GetScore() { return myScore; }
  // A new game: resets everything the running game owns for itself.
  static void ResetScore() { RunningGame::current.StartNewGame(); }
  static std::int32_t GetTickets() { return myTotalTickets; }
  static void SetTickets(std::int32_t num) { myTotalTickets = num; }
  static void AddTickets(std::int32_t num) { myTotalTickets = MathS::SaturatingAdd(myTotalTickets, num); }
  static std::int32_t GetHighScore() { return myHighScore; }
  static void SetHighScore(std::int32_t score) { myHighScore = score; }
  static void AddCurrentGameTickets(std::int32_t numTickets) { myTickets = MathS::SaturatingAdd(myTickets, numTickets); }
  static std::int32_t GetCurrentGameTickets() { return myTickets; }
  static void SetFinalTickets(std::int32_t numTickets) { myFinalTickets = numTickets; }
  static std::int32_t GetFinalGameTickets() { return myFinalTickets; }
  static std::int32_t GetGamesPlayed() { return myGamesPlayed; }
  static void SetGamesPlayed(std::int32_t games) { myGamesPlayed = games; }
  static void AddMultiplier();
  static std::int32_t GetMultiplier() { return myMultiplier; }

  // Score tickets of a finished game: one for every 80 points, rounded down.
  static std::int32_t ScoreTickets(std::int32_t score);

  // Back to the values of a process start (tests and tools).
  static void ResetAll() { RunningGame::current.ResetAll(); }

  // The ledger's names for the running game's figures, which RunningGame owns.
  static inline std::int32_t& myScore = RunningGame::current.score;
  static inline std::int32_t& myTickets = RunningGame::current.tickets;
  static inline std::int32_t& myFinalTickets = RunningGame::current.finalTickets;
  static inline std::int32_t& myMultiplier = RunningGame::current.multiplier;
  static inline std::int32_t& myGamesPlayed = RunningGame::current.gamesPlayed;
  static inline std::int32_t& myTotalTickets = RunningGame::current.totalTickets;
  static inline std::int32_t& myHighScore = RunningGame::current.highScore;

 private:
  Scoreboard* FindScoreboard();

  engine::Ref<Scoreboard> scoreboard;
};

}  // namespace rolvex

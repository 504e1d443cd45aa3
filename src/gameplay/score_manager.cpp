#include "gameplay/score_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "gameplay/scoreboard.h"

namespace rolvex {

void ScoreManager::Awake() { ResetScore(); }

void ScoreManager::AddScore(std::int32_t score) {
  if (score <= 0) return;
  // Every sum here stops at the 32-bit bound rather than wrap to a negative score.
  myScore = MathS::SaturatingAdd(myScore, static_cast<std::int64_t>(score) * myMultiplier);
  if (myScore > myHighScore) myHighScore = myScore;
  if (Scoreboard* board = FindScoreboard()) board->SetScore();
}

void ScoreManager::AddGamesPlayed() { myGamesPlayed = MathS::SaturatingAdd(myGamesPlayed, 1); }

void ScoreManager::ExitBackend() { scoreboard.reset(); }

Scoreboard* ScoreManager::FindScoreboard() {
  if (!scoreboard) {
    if (engine::GameObject* object = engine::GameObject::Find("Scoreboard")) scoreboard = object->GetComponent<Scoreboard>();
  }
  return scoreboard.get();
}

void ScoreManager::AddMultiplier() { myMultiplier = std::min(myMultiplier + 1, kMaxMultiplier); }

std::int32_t ScoreManager::ScoreTickets(std::int32_t score) {
  // Formed in single precision, as the scoring rules state, then rounded down.
  float product = static_cast<float>(score) * 0.0125f;
  return static_cast<std::int32_t>(std::floor(product));
}

}  // namespace rolvex

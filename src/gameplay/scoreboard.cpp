#include "gameplay/scoreboard.h"

#include "gameplay/score_manager.h"

namespace rolvex {

void Scoreboard::SetScore() { displayedScore_ = ScoreManager::GetScore(); }

}  // namespace rolvex

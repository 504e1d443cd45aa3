#pragma once

#include "engine/component.h"

namespace rolvex {

// The 3D scoreboard of the game scene; shows the running score.
class Scoreboard : public engine::Component {
 public:
  // Takes the ledger's current score for display.
  void SetScore();
  int displayedScore() const { return displayedScore_; }

 private:
  int displayedScore_ = 0;
};

}  // namespace rolvex

#pragma once

#include "engine/component.h"

namespace rolvex {

// Goes straight from the start into a game, and after a game ends starts the next one on a click
// (or a tap, or Space): the way to play until the menu screens exist, and a quick way in for
// testing a table.
class QuickPlay : public engine::Component {
 public:
  void Update() override;

 private:
  bool requestedGame_ = false;
  bool announced_ = false;
};

}  // namespace rolvex

#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace rolvex {

// Goes straight from the start into a game, skipping the menus: a quick way in for testing a table.
// After a game, Space (or Return) presses the end-of-game screens' main button: on to the
// game-over screen from a reward, and a new game from there.
class QuickPlay : public engine::Component {
 public:
  void Update() override;

 private:
  bool requestedGame_ = false;
  bool announced_ = false;
};

}  // namespace rolvex

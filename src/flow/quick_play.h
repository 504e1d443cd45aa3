#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace rolvex {

// Goes straight from the start into a game, and after a game ends starts the next one on a click
// (or a tap, or Space): the way to play until the menu screens exist, and a quick way in for
// testing a table.
class QuickPlay : public engine::Component {
 public:
  void Update() override;

 private:
  void ShowPrompt(bool show);

  bool requestedGame_ = false;
  bool announced_ = false;
  engine::Ref<engine::GameObject> prompt_;
};

}  // namespace rolvex

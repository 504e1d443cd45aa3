#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace rolvex {

// Controller of the in-game menu scene "GameAssets": loads the HUD and the in-game menus.
class GameAssets : public engine::Component {
 public:
  engine::Routine LoadAssets();
  void UnloadAssets();
};

}  // namespace rolvex

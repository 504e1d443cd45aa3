#include "flow/game_assets.h"

namespace rolvex {

engine::Routine GameAssets::LoadAssets() { co_return; }

void GameAssets::UnloadAssets() {}

}  // namespace rolvex

#pragma once

namespace engine {
class Scene;
}

namespace rolvex {

// Builds the playing field "Game" from its tuning data (resources/Scenes/Game.json), and registers
// the templates it uses (balls, shadows, theme decorations).
void BuildGameScene(engine::Scene& scene);
void RegisterGameTemplates();

}  // namespace rolvex

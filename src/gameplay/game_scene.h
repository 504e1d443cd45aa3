#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
}

namespace rolvex {

// Builds the playing field "Game" from its tuning data (resources/Scenes/Game.json), and registers
// the templates it uses (balls, shadows, theme decorations).
void BuildGameScene(engine::Scene& scene);
void RegisterGameTemplates();

// The scoreboard ("Scoreboard", a world canvas with its panel) and the callouts ("Callouts", a
// screen canvas with theirs), from their parts of the tuning data; the game scene makes both.
engine::GameObject* BuildScoreboard(const nlohmann::json& tuning);
engine::GameObject* BuildCallouts(const nlohmann::json& tuning);

}  // namespace rolvex

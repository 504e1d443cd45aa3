#pragma once

#include <memory>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Material;
class Scene;
}

namespace rolvex {

// Builds the playing field "Game" from its tuning data (resources/Scenes/Game.json), and registers
// the templates it uses (balls, shadows, theme decorations).
void BuildGameScene(engine::Scene& scene);
void RegisterGameTemplates();

// The scoreboard ("Scoreboard", a world canvas with its panel) and the callouts ("Callouts", a
// screen canvas with theirs), from their parts of the tuning data; the game scene makes both.
// The scoreboard's case is built when the data asks for one and a material is given.
engine::GameObject* BuildScoreboard(const nlohmann::json& tuning,
                                    const std::shared_ptr<engine::Material>& caseMaterial = nullptr);
engine::GameObject* BuildCallouts(const nlohmann::json& tuning);

}  // namespace rolvex

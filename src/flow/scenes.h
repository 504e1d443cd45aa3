#pragma once

namespace engine {
class SceneManager;
}

namespace rolvex {

// The start scene, never unloaded: "GameEngine" (GameFlow, LoadManager, ScoreManager),
// "NativeHandler", the loading overlay, the prize catalogue, the ad mediation and the ads adapter ("Admob").
inline constexpr const char* kStartScene = "Start";

// Registers every scene of the game with its builder.
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace rolvex

// A scene's tuning file: the JSON reader, then the builders that read the game scene's tuning.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/json_text.h"
#include "gameplay/game_scene.h"
#include "gameplay/hud_presenters.h"
#include "ui/presenters/presenter_registry.h"

namespace {
std::unique_ptr<engine::Engine> game;
// The scene builder receives only the Scene, so the parsed input reaches it through this variable,
// which must be set before LoadScene.
nlohmann::json current;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  rolvex::RegisterPresenters();
  rolvex::RegisterHudPresenters();
  // One engine serves the whole run, because building it again for each input would slow the
  // fuzzing.
  game = std::make_unique<engine::Engine>(engine::EngineConfig{.resourceRoots = {FUZZ_RESOURCE_DIR}});
  game->scenes().Register("Fuzz", [](engine::Scene&) {
    rolvex::BuildScoreboard(current);
    rolvex::BuildCallouts(current);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  current = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (current.is_discarded()) return 0;
  game->scenes().LoadScene("Fuzz");
  // Unloading here keeps the objects of this input's scene from piling up under the next one.
  game->scenes().UnloadAll();
  return 0;
}

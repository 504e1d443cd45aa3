/*
 * Runs the scene changes between front end and game as routines spread over several frames. A
 * change raises isLoading, the overlay and the LOAD state together, unloads the old scenes, loads
 * the new ones, tells its listeners, and then lowers all three. The prize room's icon switch
 * follows the same pattern inside the front-end scene. Objects are looked up again after waits,
 * since a scene may go while a routine is suspended.
 */
#include "flow/load_manager.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "gameplay/camera_logic.h"
#include "ui/screens/loading_controller.h"

namespace rolvex {

LoadManager* LoadManager::_instance = nullptr;

namespace {
void ShowLoading(bool show) {
  if (LoadingController* overlay = LoadingController::instance()) overlay->ShowLoading(show);
}

FE* FindFE() {
  engine::GameObject* object = engine::GameObject::Find("FE");
  return object ? object->GetComponent<FE>() : nullptr;
}
}  // namespace

void LoadManager::Awake() { _instance = this; }

void LoadManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// Runs before the routine is started, so a second request in the same frame already finds
// isLoading set. Callers check that flag first.
void LoadManager::BeginChange() {
  changeStartedAt = std::chrono::steady_clock::now();
  isLoading = true;
  ShowLoading(true);
  GameStateManager::SetGameState(GAME_STATE::LOAD);
}

void LoadManager::LoadFE(GAME_STATE gameState) {
  // A request made during a change is dropped, not queued: asking for the prize room while a game
  // loads has no effect.
  if (isLoading) return;
  BeginChange();
  StartRoutine(LoadFERoutine(gameState));
}

engine::Routine LoadManager::LoadFERoutine(GAME_STATE gameState) {
  co_await engine::NextFrame();
  co_await UnloadScene("Game");
  if (engine::GameObject* assets = engine::GameObject::Find("GameAssets")) {
    // The panels are let go before their scene is unloaded, and resources are freed only after
    // both, because that step releases just what nothing refers to any more.
    if (auto* controller = assets->GetComponent<GameAssets>()) controller->UnloadAssets();
  }
  co_await UnloadScene("GameAssets");
  co_await FreeUnreferencedResources();
  // A front end that is already present is kept as it stands: the menu calls inside are skipped,
  // but the change still runs to its end.
  if (!engine::GameObject::Find("FE")) {
    co_await engine::Engine::Get().scenes().LoadSceneAsync("FE");
    if (FE* fe = FindFE()) {
      co_await fe->LoadAssets();
      co_await engine::NextFrame();
      // The scene may have gone while its panels loaded.
      if (FE* shown = FindFE()) {
        shown->ShowMainMenu();
        if (gameState == GAME_STATE::PRIZES) shown->ShowPrizes();
      }
    } else {
      spdlog::error("The front-end scene has no FE controller");
    }
  }
  // Listeners run while the overlay is up and isLoading is still set, so a LoadGame called from
  // one of them would be refused.
  FELoaded.Invoke(engine::EventArgs::Empty);
  LogChangeTime("front end");
  ShowLoading(false);
  GameStateManager::SetGameState(GAME_STATE::FE);
  isLoading = false;
}

void LoadManager::LoadGame() {
  if (isLoading) return;
  BeginChange();
  StartRoutine(LoadGameRoutine());
}

void LoadManager::ReloadGame2() { LoadGame(); }

engine::Routine LoadManager::LoadGameRoutine() {
  co_await engine::NextFrame();
  FE* fe = FindFE();
  // Remembered as a flag because the pointer must not be used once the FE scene has been unloaded.
  const bool fromFrontEnd = fe != nullptr;
  if (fe) {
    fe->UnloadBallsIcons();
    fe->UnloadTablesIcons();
    fe->UnloadPrizesIcons();
    fe->UnloadAssets();
  }
  co_await UnloadScene("FE");
  co_await UnloadScene("Game");
  // A restart builds the same scene again from the same files: letting them go here would only
  // read and parse them again a frame later. What the front end held is let go.
  if (fromFrontEnd) co_await FreeUnreferencedResources();
  auto& scenes = engine::Engine::Get().scenes();
  // A restart finds this scene still there and reuses it with its panels; coming from the front
  // end it is loaded anew, since LoadFERoutine unloaded it. Its panels are in before the game
  // scene loads.
  if (!engine::GameObject::Find("GameAssets")) {
    co_await scenes.LoadSceneAsync("GameAssets");
    if (GameAssets* assets = GameAssets::Find()) co_await assets->LoadAssets();
  }
  co_await scenes.LoadSceneAsync("Game");
  if (engine::GameObject* camera = engine::GameObject::Find("Main Camera")) {
    if (auto* logic = camera->GetComponent<CameraLogic>()) logic->Reset();
  }
  MainGameLoaded.Invoke(engine::EventArgs::Empty);
  LogChangeTime("game");
  GameStateManager::SetGameState(GAME_STATE::GAME);
  ShowLoading(false);
  isLoading = false;
}

void LoadManager::LogChangeTime(const char* what) const {
  // Wall-clock time of the whole change, the figure the benchmarks hold against their goal.
  const auto elapsed = std::chrono::steady_clock::now() - changeStartedAt;
  spdlog::info("The {} is ready {:.1f} ms after the change began", what,
               std::chrono::duration<double, std::milli>(elapsed).count());
}

// The name is taken by value so that the routine owns it across the wait. A scene that is not
// loaded is skipped, which lets callers ask without checking: on a restart there is no FE to
// unload.
engine::Routine LoadManager::UnloadScene(std::string sceneName) {
  auto& scenes = engine::Engine::Get().scenes();
  if (!scenes.GetSceneByName(sceneName)) co_return;
  co_await scenes.UnloadSceneAsync(sceneName);
}

engine::Routine LoadManager::FreeUnreferencedResources() { co_await engine::Resources::UnloadUnusedAssets(); }

namespace {
enum class IconSet { Balls, Tables, Prizes };

const char* ListName(IconSet set) {
  switch (set) {
    case IconSet::Balls: return "ball list";
    case IconSet::Tables: return "table list";
    case IconSet::Prizes: return "prize list";
  }
  return "list";
}

// Works within the FE scene and leaves changeStartedAt alone, so lastChangeStartedAt still refers
// to the last scene change. The manager is used after the waits and must outlive the routine.
engine::Routine SwitchIconSet(LoadManager& manager, IconSet set) {
  // Wall-clock time from the loading overlay to the list on screen, the figure the prize-room
  // benchmark holds against its goal.
  const auto started = std::chrono::steady_clock::now();
  manager.isLoading = true;
  ShowLoading(true);
  GameStateManager::SetGameState(GAME_STATE::LOAD);
  FE* fe = FindFE();
  if (fe) {
    // The other two sets are dropped and freed before the wanted one loads, so the old icons need
    // not share memory with the new. The wanted set is not unloaded.
    if (set != IconSet::Balls) fe->UnloadBallsIcons();
    if (set != IconSet::Tables) fe->UnloadTablesIcons();
    if (set != IconSet::Prizes) fe->UnloadPrizesIcons();
  }
  co_await engine::Resources::UnloadUnusedAssets();
  fe = FindFE();
  if (fe) {
    switch (set) {
      case IconSet::Balls: co_await fe->LoadBallsIcons(); break;
      case IconSet::Tables: co_await fe->LoadTablesIcons(); break;
      case IconSet::Prizes: co_await fe->LoadPrizesIcons(); break;
    }
  }
  ShowLoading(false);
  // The flag and the state are restored before the list opens, so whatever the list runs sees an
  // ordinary front end and not a load.
  manager.isLoading = false;
  GameStateManager::SetGameState(GAME_STATE::FE);
  if ((fe = FindFE())) {
    switch (set) {
      case IconSet::Balls: fe->ShowPrizesBalls(); break;
      case IconSet::Tables: fe->ShowPrizesTables(); break;
      case IconSet::Prizes: fe->ShowPrizesPrizes(); break;
    }
  }
  // The next frame begins once the first frame with the list has been drawn and shown.
  co_await engine::NextFrame();
  spdlog::info("The {} is on screen {:.1f} ms after the loading overlay was shown", ListName(set),
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}
}  // namespace

engine::Routine LoadManager::LoadPrizesBalls() { return SwitchIconSet(*this, IconSet::Balls); }
engine::Routine LoadManager::LoadPrizesTables() { return SwitchIconSet(*this, IconSet::Tables); }
engine::Routine LoadManager::LoadPrizesPrizes() { return SwitchIconSet(*this, IconSet::Prizes); }

}  // namespace rolvex

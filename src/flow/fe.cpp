#include "flow/fe.h"
#include "online/analytics.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "gameplay/main_game.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

void FE::Start() {
  auto& prefs = platform::Platform::prefs();
  if (!prefs.HasKey(prefkeys::kTableTexture))
    PlayerPrefsManager::SetSafeString(prefkeys::kTableTexture, MainGame::StandardTableKey());
  if (!prefs.HasKey(prefkeys::kBallTexture)) PlayerPrefsManager::SetSafeString(prefkeys::kBallTexture, MainGame::kStandardBallKey);
  if (!prefs.HasKey(prefkeys::kInAppRateGameMinGames)) prefs.SetInt(prefkeys::kInAppRateGameMinGames, 100);
}

engine::Routine FE::LoadAssets() {
  // The screen controllers load their panels here, one after the other.
  co_return;
}

void FE::UnloadAssets() {
  if (engine::GameObject* ui = engine::GameObject::Find("FE/UI")) engine::Destroy(ui);
  engine::Destroy(&gameObject());
}

void FE::ShowMainMenu() {
  views_.push_back(View::MainMenu);
  spdlog::info("Front end: main menu");
}

void FE::ShowPrizes() {
  views_.push_back(View::Prizes);
  spdlog::info("Front end: prize room");
}

void FE::LoadPrizesBalls() { StartRoutine(LoadManager::instance()->LoadPrizesBalls()); }
void FE::LoadPrizesTables() { StartRoutine(LoadManager::instance()->LoadPrizesTables()); }
void FE::LoadPrizesPrizes() { StartRoutine(LoadManager::instance()->LoadPrizesPrizes()); }
engine::Routine FE::LoadBallsIcons() { co_return; }
engine::Routine FE::LoadTablesIcons() { co_return; }
engine::Routine FE::LoadPrizesIcons() { co_return; }
void FE::UnloadBallsIcons() {}
void FE::UnloadTablesIcons() {}
void FE::UnloadPrizesIcons() {}
void FE::ShowPrizesBalls() { views_.push_back(View::PrizesBalls); }
void FE::ShowPrizesTables() { views_.push_back(View::PrizesTables); }
void FE::ShowPrizesPrizes() { views_.push_back(View::PrizesPrizes); }

void FE::Play() {
  Analytics::LogLevelStart(PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture),
                           PlayerPrefsManager::GetSafeString(prefkeys::kBallTexture));
  if (LoadManager* loader = LoadManager::instance()) loader->LoadGame();
}

}  // namespace rolvex

/*
 * Turns a tap on a menu or restart button into the way out of a running game: the tap is checked
 * against the hub's state, time runs again, and the hub is then told to save, close its menus or
 * load.
 */
#include "ui/screens/game_controller.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "persistence/save_load_manager.h"
#include "services/icloud.h"
#include "state/select_sound.h"
#include "ui/screens/game_navigation.h"

namespace rolvex {

void GameController::Awake() {
  navigation_ = FindInParents<GameNavigation>(transform());
  // The cast of a null pointer is null, so without a hub this reference stays empty and
  // navigation() returns null, which the methods below test before they act.
  hub_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(navigation_));
}

bool GameController::AcceptsTap() const {
  GameNavigation* hub = navigation();
  return hub && !hub->IsLoading() && hub->IsCurrentView(GetViewPresenter());
}

void GameController::MainMenu() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  engine::Time::SetTimeScale(1.0f);
  GoToMainMenu();
}

void GameController::Restart() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  engine::Time::SetTimeScale(1.0f);
  ReloadGame();
}

void GameController::GoToMainMenu() {
  GameNavigation* hub = navigation();
  if (!hub) return;
  ICloud::Save(SaveLoadManager::instance().GetEncryptedData(""));
  hub->SaveGameData();
  // At most the HUD and one menu are on the stack; a surplus step finds it empty.
  for (int i = 0; i < 3; ++i) hub->Back();
  hub->LoadFrontEnd(GAME_STATE::FE);
}

void GameController::ReloadGame() {
  GameNavigation* hub = navigation();
  if (!hub) return;
  hub->ReloadGame();
  hub->Back();
}

}  // namespace rolvex

#include "ui/screens/rate_game_game_controller.h"

#include "engine/game_object.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "ui/screens/game_navigation.h"

namespace rolvex {

void RateGameGameController::Awake() {
  if (auto* nav = FindInParents<GameNavigation>(transform()))
    hub_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(nav));
}

GameNavigation* RateGameGameController::hub() const { return dynamic_cast<GameNavigation*>(hub_.get()); }

bool RateGameGameController::IsDue(int gamesPlayed) const {
  if (promptEveryGames <= 0 || gamesPlayed <= 0 || gamesPlayed % promptEveryGames != 0) return false;
  // The same offer the main menu makes with its rate button: not once rated, not when the settings
  // turn it off.
  auto& prefs = platform::Platform::prefs();
  return !prefs.HasKey(prefkeys::kRatedGameVersion) && prefs.GetInt(prefkeys::kShowMainMenuRateGame, 1) == 1;
}

void RateGameGameController::Back() {
  GameNavigation* nav = hub();
  // A second tap while the prompt is already closing does nothing.
  if (!nav || nav->IsLoading() || !nav->IsCurrentView(GetViewPresenter())) return;
  RateGameController::Back();
  nav->CloseRateGame();
}

}  // namespace rolvex

/*
 * Loads the HUD panel, wires its two buttons to request events and keeps the score label in step
 * with the running game. Two lifetimes meet here: the panel lives from LoadAssets to UnloadAssets,
 * while the ball manager is replaced with each game scene and is picked up afresh in
 * OnMainGameLoaded. The panel has to be in place before OnMainGameLoaded runs, because the label
 * gets its theme colour, plate and starting text only there.
 */
#include "gameplay/hud_controller.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/number_format.h"
#include "gameplay/ball_manager.h"
#include "gameplay/hud_view_presenter.h"
#include "gameplay/score_manager.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "state/edition.h"
#include "state/select_sound.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

// Matching is exact and case-sensitive; an empty or unlisted theme gets the light grey fallback.
glm::vec4 HudController::ThemeColor(const std::string& theme) {
  static const std::map<std::string, glm::vec4> colours = {
      {"Nature", {0.0f, 0.23921569f, 0.9882353f, 1.0f}},
      {"Space", {1.0f, 0.0f, 0.5921569f, 1.0f}},
      {"Ninja", {0.05882353f, 0.0f, 0.05882353f, 1.0f}},
      {"Zombie", {0.9882353f, 0.0f, 0.0f, 1.0f}},
      {"Anniversary", {0.039215688f, 0.9882353f, 0.003921569f, 1.0f}},
      {"Pirate", {1.0f, 0.9882353f, 0.0f, 1.0f}},
      {"Talvor", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"Sports", {0.039215688f, 0.9882353f, 0.003921569f, 1.0f}},
  };
  const auto it = colours.find(theme);
  return it != colours.end() ? it->second : glm::vec4(0.8627451f, 0.8627451f, 0.8627451f, 1.0f);
}

void HudController::Awake() {
  _instance = engine::Ref<HudController>(this);
}

void HudController::OnDestroy() {
  UnloadAssets();
  // A newer controller may have taken over the instance in its Awake, so only the one still
  // registered clears it.
  if (_instance.get() == this) _instance.reset();
}

engine::Routine HudController::LoadAssets() {
  const std::string path = EditionPanelPath("Panel_HUD");
  auto request = engine::Resources::LoadAsync<engine::ui::PanelAsset>(path);
  while (!request->isDone()) co_await engine::NextFrame();
  // The presenter is looked for on the root of the placed copy, not on its children. Without one
  // the routine ends early, presenter_ stays empty and no handler is added.
  engine::GameObject* copy = PlacePanel(request->asset, gameObject(), false);
  HudViewPresenter* view = copy ? copy->GetComponent<HudViewPresenter>() : nullptr;
  if (!view) {
    if (copy) spdlog::error("{} has no HudViewPresenter on its root", path);
    co_return;
  }
  presenter_ = engine::Ref<HudViewPresenter>(view);
  // The handlers capture a plain this, so they must be removed before the controller goes.
  // OnDestroy sees to that through UnloadAssets, using the ids kept here.
  if (ButtonViewPresenter* gp = view->GPButton.get())
    gpClickedId_ = gp->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { OnGamesPlayedClicked(); });
  if (ButtonViewPresenter* pause = view->PauseButton.get())
    pauseClickedId_ = pause->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { OnPauseClicked(); });
  if (!Edition::GetAdsEnabled()) {
    if (LabelViewPresenter* score = view->ScoreText.get()) score->Show(false);
  }
}

void HudController::UnloadAssets() {
  if (HudViewPresenter* view = presenter_.get()) {
    if (ButtonViewPresenter* gp = view->GPButton.get()) gp->Clicked.Remove(gpClickedId_);
    if (ButtonViewPresenter* pause = view->PauseButton.get()) pause->Clicked.Remove(pauseClickedId_);
  }
  // Zeroing the ids and emptying the presenter makes a repeated unload harmless, as when
  // UnloadAssets has been called before OnDestroy calls it again.
  gpClickedId_ = pauseClickedId_ = 0;
  presenter_.reset();
  StopListeningToGame();
}

void HudController::StopListeningToGame() {
  // The ball manager of an unloaded game scene is gone, and its event with it.
  if (BallManager* balls = ballManager_.get()) balls->RegisteredScore.Remove(registeredScoreId_);
  ballManager_.reset();
  registeredScoreId_ = 0;
}

void HudController::OnMainGameLoaded() {
  // Drops the previous scene's subscription first; otherwise a manager that is still alive would
  // keep calling this controller, and its id would be overwritten.
  StopListeningToGame();
  if (BallManager* balls = engine::FindComponent<BallManager>("BallManager")) {
    ballManager_ = engine::Ref<BallManager>(balls);
    registeredScoreId_ = balls->RegisteredScore.Add([this](const engine::EventArgs&) { OnRegisteredScore(); });
  }
  HudViewPresenter* view = presenter_.get();
  LabelViewPresenter* score = view ? view->ScoreText.get() : nullptr;
  if (!score) return;
  const glm::vec4 colour = ThemeColor(PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture));
  score->SetColor(colour);
  // Dark theme colours (Ninja's near-black, Nature's deep blue) would vanish on the dark plate: they
  // sit on a gold one.
  if (engine::Transform* plate = score->transform().Find("Plate")) {
    if (auto* image = plate->gameObject().GetComponent<engine::ui::Image>()) {
      // Weights green most and blue least, as the eye does. Nature comes to about 0.24 and Ninja
      // to 0.02, both under the 0.3 limit; Zombie's bright red, at 0.21, also counts as dark,
      // while Pirate's yellow reaches about 0.92.
      const float luminance = 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
      const bool dark = luminance < 0.3f;
      image->sprite = engine::Resources::Load<engine::Texture>(dark ? "UI/Common/Sprites/ButtonSmall"
                                                                     : "UI/Common/Sprites/ScorePlate");
      // White leaves the gold picture's own colours unchanged, while the other plate is tinted to
      // a translucent navy.
      image->color = dark ? glm::vec4(1.0f) : glm::vec4(0.08f, 0.11f, 0.23f, 0.87f);
    }
  }
  score->Show(Edition::GetAdsEnabled());
  score->SetText("Score: 0");
}

void HudController::OnRegisteredScore() {
  HudViewPresenter* view = presenter_.get();
  // Reads the total afresh instead of adding to the label, so a missed event cannot leave it
  // behind.
  if (LabelViewPresenter* score = view ? view->ScoreText.get() : nullptr)
    score->SetText("Score: " + engine::ui::FormatN0(ScoreManager::GetScore()));
}

void HudController::OnGamesPlayedClicked() {
  SelectSound::Play();
  GamesPlayedRequested.Invoke(engine::EventArgs::Empty);
}

void HudController::OnPauseClicked() {
  SelectSound::Play();
  PauseRequested.Invoke(engine::EventArgs::Empty);
}

}  // namespace rolvex

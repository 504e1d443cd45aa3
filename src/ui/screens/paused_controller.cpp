/*
 * Runs the pause menu and applies its settings to the game. LoadAssets brings in the panel and
 * hooks its controls, and OnMainGameLoaded then finds the game and fills the controls from the
 * stored values. From there each change is passed on at once, to the preferences, the audio switch
 * or the game. Setting the controls from code raises the same events as a tap, so the handlers
 * look at the game state to decide whether a sound is due.
 */
#include "ui/screens/paused_controller.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "gameplay/main_game.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/icloud.h"
#include "ui/presenters/panel_loading.h"
#include "state/audio_switch.h"
#include "state/select_sound.h"
#include "ui/screens/game_navigation.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

namespace {
// Tells a change made by the player from one made while the controls are being filled, which
// happens outside PAUSE.
bool Paused() { return GameStateManager::GetGameState() == GAME_STATE::PAUSE; }
}  // namespace

void PausedController::Awake() {
  GameController::Awake();
  _instance = engine::Ref<PausedController>(this);
}

void PausedController::OnDestroy() {
  UnloadAssets();
  // The shared instance is given up only if it is still this object, so a newer controller keeps
  // its place.
  if (_instance.get() == this) _instance.reset();
}

engine::Routine PausedController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_Pause"), gameObject(), false, pausedViewPresenter);
  PausedViewPresenter* view = pausedViewPresenter.get();
  if (!view) co_return;
  // Adds the handler and writes its id through the reference, so the member keeps what
  // UnloadAssets needs for removal. A missing button is skipped and its id stays 0.
  auto onClick = [](ButtonViewPresenter* button, std::uint64_t& id, auto handler) {
    if (button) id = button->Clicked.Add([handler](ViewPresenter*, const engine::EventArgs&) { handler(); });
  };
  onClick(view->ResumeButton.get(), resumeId, [this] { Resume(); });
  // MainMenu and Restart are not defined in this class; they come from GameController.
  onClick(view->MainMenuButton.get(), mainMenuId, [this] { MainMenu(); });
  onClick(view->RestartButton.get(), restartId, [this] { Restart(); });
  onClick(view->PrizesButton.get(), prizesId, [this] { Prizes(); });
  if (ScrollBarViewPresenter* slider = view->SensitivityScrollBar.get())
    sensitivityId = slider->ValueChanged.Add([this](ViewPresenter*, const FloatEventArgs& e) { OnSensitivityChanged(e.Value); });
  if (ToggleViewPresenter* audio = view->AudioToggle.get())
    audioId = audio->ValueChanged.Add([this](ViewPresenter*, const engine::EventArgs&) { OnAudioToggled(); });
  if (ToggleViewPresenter* tilt = view->TiltToggle.get())
    tiltId = tilt->ValueChanged.Add([this](ViewPresenter*, const engine::EventArgs&) { OnTiltToggled(); });
}

// Handlers must come off before the reference is reset, since the controls are reached through it.
// A second call finds no view and only zeroes the ids again.
void PausedController::UnloadAssets() {
  if (PausedViewPresenter* view = pausedViewPresenter.get()) {
    if (auto* b = view->ResumeButton.get()) b->Clicked.Remove(resumeId);
    if (auto* b = view->MainMenuButton.get()) b->Clicked.Remove(mainMenuId);
    if (auto* b = view->RestartButton.get()) b->Clicked.Remove(restartId);
    if (auto* b = view->PrizesButton.get()) b->Clicked.Remove(prizesId);
    if (auto* s = view->SensitivityScrollBar.get()) s->ValueChanged.Remove(sensitivityId);
    if (auto* t = view->AudioToggle.get()) t->ValueChanged.Remove(audioId);
    if (auto* t = view->TiltToggle.get()) t->ValueChanged.Remove(tiltId);
  }
  resumeId = mainMenuId = restartId = prizesId = sensitivityId = audioId = tiltId = 0;
  pausedViewPresenter.reset();
}

void PausedController::OnMainGameLoaded() {
  // Looked up by object name and before the view check, so the sensitivity handler has its target
  // by the time the slider is set below. A sensitivity that was never stored starts at 0.5.
  mainGame = engine::Ref<MainGame>(engine::FindComponent<MainGame>("Game"));
  PausedViewPresenter* view = pausedViewPresenter.get();
  if (!view) return;
  // Each of these raises its change event when the value changes; the handlers then store the same
  // values again, silently, since the state is not PAUSE.
  if (auto* slider = view->SensitivityScrollBar.get())
    slider->SetValue(platform::Platform::prefs().GetFloat(prefkeys::kSensitivity, 0.5f));
  if (auto* audio = view->AudioToggle.get()) audio->SetIsOn(AudioSwitch::IsAudioEnabled());
  // The tilt setting is static, so it can be read even if no game object was found.
  if (auto* tilt = view->TiltToggle.get()) tilt->SetIsOn(MainGame::isTiltEnabled);
}

void PausedController::Resume() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  GameStateManager::SetGameState(GAME_STATE::GAME);
  navigation()->Back();
}

void PausedController::Prizes() {
  if (!AcceptsTap()) return;
  GameNavigation* hub = navigation();
  SelectSound::Play();
  // Time goes back to normal speed before leaving, so the front end does not start with a changed
  // time scale.
  engine::Time::SetTimeScale(1.0f);
  ICloud::Save(SaveLoadManager::instance().GetEncryptedData(""));
  // The game data is saved while the game's screens are still up, before the two steps back and
  // the scene change.
  hub->SaveGameData();
  hub->Back();
  hub->Back();
  // The front end opens on the prize room.
  hub->LoadFrontEnd(GAME_STATE::PRIZES);
}

void PausedController::OnSensitivityChanged(float value) {
  // The preference is stored even when no game is there to take the value; the next
  // OnMainGameLoaded reads it back.
  platform::Platform::prefs().SetFloat(prefkeys::kSensitivity, value);
  if (MainGame* game = mainGame.get()) game->SetSensitivityValue(value);
}

void PausedController::OnAudioToggled() {
  PausedViewPresenter* view = pausedViewPresenter.get();
  if (!view || !view->AudioToggle) return;
  if (!view->AudioToggle->IsOn()) {
    AudioSwitch::EnableAudio(false);
    return;
  }
  AudioSwitch::EnableAudio(true);
  // The sound confirms that audio is back, only when the player did it.
  if (Paused()) SelectSound::Play();
}

void PausedController::OnTiltToggled() {
  PausedViewPresenter* view = pausedViewPresenter.get();
  if (!view || !view->TiltToggle) return;
  // Unlike the audio switch, tilt sounds in both directions, as turning it off does not silence
  // the game.
  if (Paused()) SelectSound::Play();
  MainGame::EnableTilt(view->TiltToggle->IsOn());
}

}  // namespace rolvex

/*
 * Each frame picks the loop that suits the game state and touches playback only when the choice
 * changes or the clip has stopped. current_ holds the last choice, which is also the starting
 * point for the next.
 */
#include "flow/music_player.h"

#include "engine/audio.h"
#include "engine/game_object.h"
#include "state/audio_switch.h"
#include "state/game_state_manager.h"

namespace rolvex {

void MusicPlayer::Awake() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject().AddComponent<engine::AudioSource>();
  source->loop = true;
  source_ = engine::Ref<engine::AudioSource>(source);
}

void MusicPlayer::Update() {
  engine::AudioSource* source = source_.get();
  if (!source) return;
  std::shared_ptr<engine::AudioClip> wanted = current_;
  switch (GameStateManager::GetGameState()) {
    case GAME_STATE::FE:
    case GAME_STATE::PRIZES: wanted = menuMusic; break;
    case GAME_STATE::GAME:
    case GAME_STATE::PAUSE:
    case GAME_STATE::GP_MENU:
    case GAME_STATE::GAME_OVER:
    case GAME_STATE::GAME_OVER_REWARD: wanted = gameMusic; break;
    case GAME_STATE::LOAD: break;  // whatever played before the load goes on through it
  }
  // Being off also clears current_, so sound switched back on during a load stays silent until the
  // state leaves LOAD.
  if (!AudioSwitch::isAudioEnabled) wanted = nullptr;
  source->volume = volume;
  // An unchanged clip that is no longer playing falls through and is started again; silence that
  // stays silence returns here.
  if (wanted == current_ && (!wanted || source->isPlaying())) return;
  source->Stop();
  current_ = wanted;
  if (!wanted) return;
  source->clip = wanted;
  source->loop = true;
  source->Play();
}

const engine::AudioClip* MusicPlayer::playing() const {
  const engine::AudioSource* source = source_.get();
  return source && current_ && source->isPlaying() ? current_.get() : nullptr;
}

}  // namespace rolvex
